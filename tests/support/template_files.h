#pragma once
// Templates and template data files the store, retrieve and file form tests share.
#include <string>
#include <vector>

#include "core/template_data.h"

namespace ks::test {

inline const std::string kCrLf = "\r\n";

// The template of the example: a program named Tabulo at 17 per inch with Help on F1 and
// Save on Ctrl+F1.
inline TemplateData tabulo() {
  TemplateData t;
  templateReset(t);
  t.programName = "Tabulo";
  t.legend[1] = "Help";
  t.legend[11] = "Save";
  return t;
}

// Line 1 and forty legends in the file form, each legend line given as it stands.
inline std::string fileOf(const std::string& line1, const std::vector<std::string>& legendLines) {
  std::string out = line1 + kCrLf;
  for (const auto& l : legendLines) out += l + kCrLf;
  return out;
}

inline std::vector<std::string> emptyLegendLines(int n = 40) {
  return std::vector<std::string>(static_cast<std::size_t>(n), "\"\"");
}

inline std::string tabuloBytes() {
  auto lines = emptyLegendLines();
  lines[0] = "\"Help\"";
  lines[10] = "\"Save\"";
  return fileOf("\"Tabulo\",0,7,11", lines);
}

// The file form of distinct(name), written out: the name at 17 per inch, then the legends
// "Nam1" to "Nam40".
inline std::string distinctBytes(const std::string& name) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back("\"" + name.substr(0, 3) + std::to_string(i) + "\"");
  return fileOf("\"" + name + "\",0,7,11", lines);
}

inline TemplateData distinct(const std::string& name) {
  TemplateData t;
  templateReset(t);
  t.programName = name;
  for (int i = 1; i <= 40; ++i) t.legend[static_cast<std::size_t>(i)] = name.substr(0, 3) + std::to_string(i);
  return t;
}

}  // namespace ks::test
