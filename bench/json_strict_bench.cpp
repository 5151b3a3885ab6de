// The strict settings reader against nlohmann's plain parse of the same settings-sized text.
#include <benchmark/benchmark.h>

#include "data/json_strict.h"

namespace {

// Of the 41 keys, 9 hold lists of 20 objects each, 11 hold numbers and 21 hold strings.
std::string settings_sized_text() {
    tovimar::Json doc;
    for (int i = 0; i < 41; ++i) {
        const std::string key = "key_" + std::to_string(i);
        // Tested before the multiples of 3, so 0, 15 and 30 become lists, not numbers.
        if (i % 5 == 0) {
            tovimar::Json list = tovimar::Json::array();
            for (int j = 0; j < 20; ++j) {
                // Every inner pair starts with a string, so nlohmann builds an object here, not an
                // array of arrays.
                list.push_back({{"id", "item-" + std::to_string(j)},
                                {"label", "Label"},
                                {"visible", j % 2 == 0},
                                {"children", tovimar::Json::array()}});
            }
            doc[key] = list;
        } else if (i % 3 == 0) {
            doc[key] = 14.5;
        } else {
            doc[key] = "value " + std::to_string(i);
        }
    }
    return tovimar::dump_json_pretty(doc);
}

// Built once outside the timed loops, so both parsers read the same bytes.
const std::string text = settings_sized_text();

void StrictParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tovimar::parse_json_strict(text));
}
BENCHMARK(StrictParse);

void PlainParse(benchmark::State& state) {
    // The parsed temporary dies within each pass, so freeing it is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(tovimar::Json::parse(text));
}
BENCHMARK(PlainParse);

}  // namespace
