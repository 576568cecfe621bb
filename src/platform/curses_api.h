#pragma once
// ncursesw and terminfo as the terminal backend uses them. term.h names every terminal
// capability as a macro; the ones that clash with the program's words are undone here.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>
#undef bell
#undef lines
#undef columns
