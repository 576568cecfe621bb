#pragma once
// What the program keeps for the whole run. Commands get only the parts they need; the
// menu table hands them out.
#include "commands/recovery.h"
#include "core/printer_codes.h"
#include "core/template_data.h"
#include "platform/console.h"
#include "platform/files.h"
#include "ui/ui.h"

namespace ks {

struct Session {
  Session(Console& console, Files& fileSystem) : ui(console), files(fileSystem) {}

  Ui ui;
  Files& files;
  TemplateData tpl;
  PrinterCodes codes;
  int lastPitchEntry = 0;  // the printer code table entry of the last print, 0 before the first
  Recovery recovery;
};

}  // namespace ks
