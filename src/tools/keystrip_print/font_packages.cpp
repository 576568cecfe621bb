/*
 * Finds an installable package for a character that no font covers and words the message that
 * names it. The character is first tested against the pictograph blocks, then its Unicode script,
 * as GLib gives it, is looked up in a table from top to bottom. A character of a script outside
 * the table gets no package, and the message then ends after the character's name.
 */
#include "keystrip_print/font_packages.h"

#include <glib.h>

#include "keystrip_print/text_fonts.h"

namespace ks::tool {

namespace {

// Small packages where there is one; each has the script's letters in a face that Pango
// and fontconfig find.
struct ScriptPackage {
  GUnicodeScript script;
  FontPackage package;
};
// One row per script is enough, since the search stops at the first match and a second row for the
// same script would not be reached. Several scripts may share a package, as Han and Hangul do.
constexpr ScriptPackage kScriptPackages[] = {
    {G_UNICODE_SCRIPT_DEVANAGARI, {"Devanagari", "fonts-lohit-deva"}},
    {G_UNICODE_SCRIPT_BENGALI, {"Bengali", "fonts-lohit-beng-bengali"}},
    {G_UNICODE_SCRIPT_GURMUKHI, {"Gurmukhi", "fonts-lohit-guru"}},
    {G_UNICODE_SCRIPT_GUJARATI, {"Gujarati", "fonts-lohit-gujr"}},
    {G_UNICODE_SCRIPT_ORIYA, {"Oriya", "fonts-lohit-orya"}},
    {G_UNICODE_SCRIPT_TAMIL, {"Tamil", "fonts-lohit-taml"}},
    {G_UNICODE_SCRIPT_TELUGU, {"Telugu", "fonts-lohit-telu"}},
    {G_UNICODE_SCRIPT_KANNADA, {"Kannada", "fonts-lohit-knda"}},
    {G_UNICODE_SCRIPT_MALAYALAM, {"Malayalam", "fonts-lohit-mlym"}},
    {G_UNICODE_SCRIPT_SINHALA, {"Sinhala", "fonts-lklug-sinhala"}},
    {G_UNICODE_SCRIPT_THAI, {"Thai", "fonts-tlwg-garuda-ttf"}},
    {G_UNICODE_SCRIPT_LAO, {"Lao", "fonts-lao"}},
    {G_UNICODE_SCRIPT_TIBETAN, {"Tibetan", "fonts-tibetan-machine"}},
    {G_UNICODE_SCRIPT_MYANMAR, {"Myanmar", "fonts-sil-padauk"}},
    {G_UNICODE_SCRIPT_ETHIOPIC, {"Ethiopic", "fonts-sil-abyssinica"}},
    {G_UNICODE_SCRIPT_HAN, {"Chinese and Japanese", "fonts-droid-fallback"}},
    {G_UNICODE_SCRIPT_HIRAGANA, {"Japanese", "fonts-droid-fallback"}},
    {G_UNICODE_SCRIPT_KATAKANA, {"Japanese", "fonts-droid-fallback"}},
    {G_UNICODE_SCRIPT_BOPOMOFO, {"Chinese", "fonts-droid-fallback"}},
    {G_UNICODE_SCRIPT_HANGUL, {"Korean", "fonts-droid-fallback"}},
    {G_UNICODE_SCRIPT_HEBREW, {"Hebrew", "fonts-dejavu-core"}},
    {G_UNICODE_SCRIPT_ARABIC, {"Arabic", "fonts-dejavu-core"}},
    {G_UNICODE_SCRIPT_ARMENIAN, {"Armenian", "fonts-dejavu-core"}},
    {G_UNICODE_SCRIPT_GEORGIAN, {"Georgian", "fonts-dejavu-core"}},
};

// Emoji and pictographs are of no script: they are told by their blocks.
bool isPictograph(char32_t c) { return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF); }

}  // namespace

std::optional<FontPackage> fontPackageFor(char32_t c) {
  // Pictographs are tested first because the table has no row for them: U+1F600 gets the emoji
  // package here and would otherwise get nothing.
  if (isPictograph(c)) return FontPackage{"emoji", "fonts-noto-color-emoji"};
  const GUnicodeScript script = g_unichar_get_script(static_cast<gunichar>(c));
  for (const ScriptPackage& p : kScriptPackages)
    if (p.script == script) return p.package;
  return std::nullopt;
}

// For U+0E01 the script is Thai, so the message ends with "; install fonts-tlwg-garuda-ttf for
// Thai".
std::string noFontMessage(char32_t c) {
  std::string message = "no installed font has the character " + characterName(c);
  if (std::optional<FontPackage> p = fontPackageFor(c))
    message += std::string("; install ") + p->package + " for " + p->script;
  return message;
}

}  // namespace ks::tool
