// cornered-report as a level designer runs it: the page of an analytics file with a damaged
// line, which is skipped and counted; bad input refused with status 2 and nothing written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace cornered {
namespace {

namespace fs = std::filesystem;

using testing::ReadFile;
using testing::ToolRun;

ToolRun RunTool(const fs::path& folder, const std::vector<std::string>& arguments) {
    return testing::RunTool(CORNERED_REPORT_TOOL, folder, arguments);
}

// Real match reports of the game, an old one without the level played, a torn line, a
// blank one and an event of another kind.
const fs::path FIXTURE = CORNERED_REPORT_FIXTURE;

TEST(CorneredReport, BuildsThePageAndCountsTheDamagedLine) {
    const testing::TempFolder folder("cornered-report");
    const fs::path page = folder.Path() / "report.html";
    const ToolRun run =
        RunTool(folder.Path(), {FIXTURE.string(), "--out", page.string(), "--resources", CORNERED_SOURCE_RESOURCES});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("1 damaged line skipped (first: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("analytics.jsonl, line 11: "), std::string::npos) << run.err;
    const std::string html = ReadFile(page);
    EXPECT_NE(html.find("19 match reports from 1 file"), std::string::npos);
    EXPECT_NE(html.find("1 damaged line skipped"), std::string::npos);
    EXPECT_NE(html.find("1 event of other kinds left aside"), std::string::npos);
    EXPECT_NE(html.find("data-plot=\"win-rates\""), std::string::npos);
    EXPECT_NE(html.find("class=\"escape-count\""), std::string::npos);
    // The old report of a win with level 10 selected counts for level 9.
    EXPECT_NE(html.find("data-level=\"9\""), std::string::npos);
}

TEST(CorneredReport, BadInputExitsWithStatusTwoAndWritesNothing) {
    const testing::TempFolder folder("cornered-report");
    const fs::path page = folder.Path() / "report.html";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string fragment;
    };
    const std::vector<Case> cases = {
        {"no arguments", {}, "no analytics file given"},
        {"no page", {FIXTURE.string()}, "--out FILE.html is missing"},
        {"a missing file", {(folder.Path() / "absent.jsonl").string(), "--out", page.string()}, "cannot be read"},
        {"a folder", {folder.Path().string(), "--out", page.string()}, "is a folder"},
        {"a file without end", {"/dev/zero", "--out", page.string()}, "/dev/zero: is larger than 64 MiB"},
        {"an unknown option", {FIXTURE.string(), "--out", page.string(), "--fast"}, "unknown option --fast"},
        {"--out without a value", {FIXTURE.string(), "--out"}, "--out needs a value"},
        {"two pages",
         {FIXTURE.string(), "--out", page.string(), "--out", page.string() + ".2"},
         "--out is given twice"},
        {"two resource folders",
         {FIXTURE.string(), "--out", page.string(), "--resources", "a", "--resources", "b"},
         "--resources is given twice"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(folder.Path(), c.arguments);
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.err;
        EXPECT_NE(run.err.find(c.fragment), std::string::npos) << c.what << ": " << run.err;
        EXPECT_FALSE(fs::exists(page)) << c.what;
    }
}

}  // namespace
}  // namespace cornered
