// Replays every checked-in fuzz case (fuzz/regressions: inputs that once found a
// fault; fuzz/seeds: the hand-made starting points) through its target under the
// test build's sanitizers, so a fault fixed once stays fixed.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace deeper {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> casesOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"regressions", "seeds"}) {
        const fs::path folder = fs::path(DEEPER_SOURCE_DIR) / "fuzz" / kind / target;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, EveryCheckedInCaseRunsClean) {
    fuzz::prepare(DEEPER_SOURCE_DIR "/data");
    const fuzz::Target& target = GetParam();
    for (const fs::path& file : casesOf(target.name)) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target.run(bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(fuzz::targets().begin(), fuzz::targets().end()),
                         [](const ::testing::TestParamInfo<fuzz::Target>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace deeper
