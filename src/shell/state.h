#pragma once
// Everything the program keeps for the whole run, in one object passed by reference.
#include <array>
#include <memory>
#include <string>

#include "files/printer_codes.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/key.h"
#include "core/template_data.h"
#include "ui/frames.h"

namespace ks {

struct State {
  State(Console& console, Files& fileSystem) : con(console), files(fileSystem) {}

  Console& con;
  Files& files;
  Screen& scr() { return con.screen(); }

  TemplateData tpl;
  PrinterCodes codes;
  double displayMode = 0;  // 2 = ANSI graphics, anything else plain
  FrameSet frames;
  int bracketFlag = 1;
  Key lastKey;
  int errorContext = 0;  // 1 retrieve, 2 disk print, 3 port print, 4 store, 5 start-up, 6 settings
  std::string failingFile;
  std::unique_ptr<OutputChannel> file1;  // the one open output, while a print runs
  int lastPitchEntry = 0;
  std::string fileSpec;  // the last file specification the file name prompt composed

  // Closes file 1 if it is open, ignoring any failure (the error recovery uses this).
  void closeFile1() noexcept;
};

}  // namespace ks
