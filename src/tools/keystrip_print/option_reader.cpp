/*
 * Walks the arguments once, sorting each into an operand or an option word. The long and short
 * readers share the main loop's cursor, so a value they take from the next argument is not seen
 * again as an operand or option. Each option goes to the callback as soon as it is read, and the
 * first Stop ends the walk.
 */
#include "keystrip_print/option_reader.h"

#include <string_view>

#include "core/long_option.h"
#include "core/shown_name.h"

namespace ks::tool {

namespace {

// The arguments, taken one at a time from the front.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& args) : args_(args) {}
  bool more() const { return next_ < args_.size(); }
  // Callers ask more() first, since the index must be inside the vector.
  const std::string& take() { return args_[next_++]; }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// A long option, "--name", "--name=VALUE" or "--name VALUE" (the value taken from the
// arguments after it), taken.
Result<Done> readLongOption(const std::string& arg, Arguments& rest, const TakeOption& take) {
  const LongOptionWord word = splitLongOption(std::string_view(arg).substr(2));
  const auto [found, matches] = findLongOption(kOptionNames, word.name);
  // found is dereferenced only once this check has let the word through.
  if (std::string problem = longOptionProblem(word, matches, nearestLongOption(kOptionNames, word.name));
      !problem.empty())
    return usageStop(problem);
  std::string value;
  if (found->takesValue) {
    if (word.hasValue) {
      value = std::string(word.value);
    } else if (rest.more()) {
      value = rest.take();
    } else {
      return usageStop("option '--" + std::string(found->name) + "' requires an argument");
    }
  } else if (word.hasValue && found->valueOptional) {
    // --print=office passes "office", while plain --print passes an empty value and leaves the
    // next argument alone.
    value = std::string(word.value);
  } else if (word.hasValue) {
    return usageStop("option '--" + std::string(found->name) + "' doesn't allow an argument");
  }
  return take(found->opt, value);
}

// A cluster of short options, "-hV", "-ofile" or "-o file", taken.
Result<Done> readShortOptions(const std::string& arg, Arguments& rest, const TakeOption& take) {
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const OptionName* so = nullptr;
    for (const OptionName& s : kOptionNames)
      if (s.letter != 0 && s.letter == arg[k]) so = &s;
    if (!so) return usageStop("invalid option -- '" + shownName(arg.substr(k, 1)) + "'");
    std::string value;
    if (so->takesValue) {
      if (k + 1 < arg.size()) {
        // In "-ofile" the letter o is at k = 1, so the value starts at index 2: "file".
        value = arg.substr(k + 1);
      } else if (rest.more()) {
        value = rest.take();
      } else {
        return usageStop("option requires an argument -- '" + shownName(arg.substr(k, 1)) + "'");
      }
      // The rest of the word was the value, so its letters must not be read as options.
      k = arg.size();
    }
    if (Result<Done> taken = take(so->opt, value); !taken) return taken;
  }
  return Done{};
}

}  // namespace

Result<std::vector<std::string>> readArguments(const std::vector<std::string>& args, const TakeOption& take) {
  std::vector<std::string> operands;
  Arguments rest(args);
  bool optionsEnded = false;
  while (rest.more()) {
    const std::string& a = rest.take();
    // After "--" even "-x" is an operand; a lone "-" is one at any point.
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      operands.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else {
      const Result<Done> taken = a.starts_with("--") ? readLongOption(a, rest, take) : readShortOptions(a, rest, take);
      if (!taken) return taken.stop();
    }
  }
  return operands;
}

}  // namespace ks::tool
