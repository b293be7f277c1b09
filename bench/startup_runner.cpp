// Start-up time and peak memory of a program against a baseline program,
// over repeated runs taken in turn:
//   bench_startup RUNS PROGRAM BASELINE
// Wall time from fork to exit and the peak resident set (ru_maxrss) of each
// run; prints the medians and their ratios.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Sample {
    double ms;
    double rssMiB;
};

Sample RunOnce(const char* program) {
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid < 0) std::exit(2);
    if (pid == 0) {
        // Qt's warnings are not part of the measurement.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) std::exit(2);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(1);
    }
    return {(end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6,
            usage.ru_maxrss / 1024.0};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Summary {
    double ms, minMs, maxMs, rss;
};

Summary Summarize(const std::vector<Sample>& samples) {
    std::vector<double> ms, rss;
    for (const Sample& s : samples) {
        ms.push_back(s.ms);
        rss.push_back(s.rssMiB);
    }
    return {Median(ms), *std::min_element(ms.begin(), ms.end()),
            *std::max_element(ms.begin(), ms.end()), Median(rss)};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* program = argv[2];
    const char* baseline = argv[3];
    // One run each to warm the caches, not counted.
    RunOnce(program);
    RunOnce(baseline);
    std::vector<Sample> a, b;
    for (int k = 0; k < runs; ++k) {
        // In turn, each first every other time, so that drift hits both.
        if (k % 2 == 0) {
            a.push_back(RunOnce(program));
            b.push_back(RunOnce(baseline));
        } else {
            b.push_back(RunOnce(baseline));
            a.push_back(RunOnce(program));
        }
    }
    const Summary p = Summarize(a), q = Summarize(b);
    std::printf("%-10s %10s %10s %10s %14s\n", "", "median ms", "min ms", "max ms", "peak RSS MiB");
    std::printf("%-10s %10.1f %10.1f %10.1f %14.1f\n", "program", p.ms, p.minMs, p.maxMs, p.rss);
    std::printf("%-10s %10.1f %10.1f %10.1f %14.1f\n", "baseline", q.ms, q.minMs, q.maxMs, q.rss);
    std::printf("ratio: time %.2f, memory %.2f (goal: at most 1.2 each; %d runs each)\n",
                p.ms / q.ms, p.rss / q.rss, runs);
    return 0;
}
