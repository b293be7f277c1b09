// ParseReal against std::from_chars, and the formatters against std::to_chars
// with the same precision, over the same field-like values.
#include "calc/numtext.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<double> Values() {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    std::vector<double> values(4096);
    for (double& v : values) v = coordinate(rng);
    return values;
}

// Texts as a surveyor types them: a comma and one to four decimals.
std::vector<std::string> Texts(char separator) {
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int> decimals(0, 4);
    std::vector<std::string> texts;
    for (double v : Values()) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals(rng));
        std::string t(buf, r.ptr);
        for (char& c : t)
            if (c == '.') c = separator;
        texts.push_back(t);
    }
    return texts;
}

void BM_ParseReal(benchmark::State& state) {
    SetDecimalComma();
    const auto texts = Texts(',');
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseReal(texts[k++ % texts.size()]));
    }
}
BENCHMARK(BM_ParseReal);

void BM_FromChars(benchmark::State& state) {
    const auto texts = Texts('.');
    std::size_t k = 0;
    for (auto _ : state) {
        const std::string& t = texts[k++ % texts.size()];
        double v;
        std::from_chars(t.data(), t.data() + t.size(), v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_FromChars);

void BM_FormatFixed(benchmark::State& state) {
    SetDecimalComma();
    const auto values = Values();
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatFixed(values[k++ % values.size()]));
}
BENCHMARK(BM_FormatFixed);

void BM_FormatGeneral(benchmark::State& state) {
    SetDecimalComma();
    const auto values = Values();
    std::size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FormatGeneral(values[k++ % values.size()]));
}
BENCHMARK(BM_FormatGeneral);

// The baseline for both formatters: the standard library with the precision
// they work from, into a std::string as they return.
void BM_ToChars(benchmark::State& state) {
    const auto values = Values();
    std::size_t k = 0;
    for (auto _ : state) {
        char buf[48];
        auto r = std::to_chars(buf, buf + sizeof buf, values[k++ % values.size()],
                               std::chars_format::general, 15);
        benchmark::DoNotOptimize(std::string(buf, r.ptr));
    }
}
BENCHMARK(BM_ToChars);

} // namespace
