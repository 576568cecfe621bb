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
  const std::string& take() { return args_[next_++]; }

 private:
  const std::vector<std::string>& args_;
  std::size_t next_ = 0;
};

// A long option, "--name", "--name=VALUE" or "--name VALUE" (the value taken from the
// arguments after it), taken; returns a usage error or "".
std::string readLongOption(const std::string& arg, Arguments& rest, const TakeOption& take) {
  const LongOptionWord word = splitLongOption(std::string_view(arg).substr(2));
  const auto [found, matches] = findLongOption(kOptionNames, word.name);
  if (std::string problem = longOptionProblem(word, matches); !problem.empty()) return problem;
  std::string value;
  if (found->takesValue) {
    if (word.hasValue) {
      value = std::string(word.value);
    } else if (rest.more()) {
      value = rest.take();
    } else {
      return "option '--" + std::string(found->name) + "' requires an argument";
    }
  } else if (word.hasValue) {
    return "option '--" + std::string(found->name) + "' doesn't allow an argument";
  }
  return take(found->opt, value);
}

// A cluster of short options, "-hV", "-ofile" or "-o file", taken; returns a usage error
// or "".
std::string readShortOptions(const std::string& arg, Arguments& rest, const TakeOption& take) {
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const OptionName* so = nullptr;
    for (const OptionName& s : kOptionNames)
      if (s.letter != 0 && s.letter == arg[k]) so = &s;
    if (!so) return "invalid option -- '" + shownName(arg.substr(k, 1)) + "'";
    std::string value;
    if (so->takesValue) {
      if (k + 1 < arg.size()) {
        value = arg.substr(k + 1);
      } else if (rest.more()) {
        value = rest.take();
      } else {
        return "option requires an argument -- '" + shownName(arg.substr(k, 1)) + "'";
      }
      k = arg.size();
    }
    if (std::string e = take(so->opt, value); !e.empty()) return e;
  }
  return "";
}

}  // namespace

ReadArguments readArguments(const std::vector<std::string>& args, const TakeOption& take) {
  ReadArguments r;
  Arguments rest(args);
  bool optionsEnded = false;
  while (rest.more()) {
    const std::string& a = rest.take();
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      r.operands.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else {
      r.error = a.starts_with("--") ? readLongOption(a, rest, take) : readShortOptions(a, rest, take);
      if (!r.error.empty()) return r;
    }
  }
  return r;
}

}  // namespace ks::tool
