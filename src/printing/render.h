#pragma once
// Sending the printed template to the open output of a print.
#include "core/render.h"

namespace ks {

struct State;

// Writes the whole template to file 1, line by line, and closes it. Sets the last pitch
// entry when the start string is reached, so a print cut short after it still has the
// next print begin with its reset string.
void renderTemplate(State& st);

}  // namespace ks
