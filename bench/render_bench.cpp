// Templates rendered per second in process: the whole printed stream of a full template
// at each print size and both line spacings, from the template data to the bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/printer_codes.h"
#include "core/render.h"
#include "core/template_data.h"

namespace {

ks::TemplateData fullTemplate(int code) {
  ks::TemplateData t;
  ks::templateReset(t);
  ks::setPrintSize(t, code);
  t.programName = "Benchmark Editor";
  for (int i = 1; i <= ks::kLegends; ++i) t.legend[i] = std::string(i % 2 ? t.oddMax - 2 : t.evenMax - 1, 'A' + i % 26);
  return t;
}

ks::PrinterCodes codes(double spacing) {
  ks::PrinterCodes c;
  c.lineSpacing = spacing;
  for (int e = 1; e <= 3; ++e)
    c.entry[e] = ks::PitchEntry{
        "\x1bM\x0f\x1b"
        "A\x01",
        "\x12\x1b"
        "2\x0c",
        "\x12\x1b"
        "2",
        1};
  return c;
}

void RenderTemplate(benchmark::State& state) {
  const ks::TemplateData t = fullTemplate(static_cast<int>(state.range(0)));
  const ks::PrinterCodes c = codes(static_cast<double>(state.range(1)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = ks::streamBytes(ks::renderLines(t, c, 1));
    bytes += out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
// Print size code (0 = 17, 1 = 20, 2 = 15 per inch) and line spacing.
BENCHMARK(RenderTemplate)->ArgsProduct({{0, 1, 2}, {48, 72}});

}  // namespace

BENCHMARK_MAIN();
