#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/RunnerReport.h"
#include "platform/object/Engine.h"

namespace {

// The "ui" part of a state line.
std::string UiPart(const std::string& line) {
    size_t from = line.find("\"ui\":");
    size_t to = line.find(",\"sounds\":");
    return line.substr(from, to - from);
}

TEST(RunnerReport, ReportsTheRegisteredNamesInOrderWithNumberedOnesByNumber) {
    engine::Engine e;
    e.OpenScene(1, "shop", false);
    for (const char* name : {"Skin10", "Title", "Skin2", "Skinny", "Skin2", "Other"}) e.CreateObject(name);
    e.CreateObject("Hidden")->SetActive(false);
    auto& report = e.Service<engine::RunnerReport>();
    report.Register({.ui = {"Title", "Skin#", "Missing", "Hidden"}});
    report.AddReportedUI("Other");
    report.AddReportedUI("Title");  // already reported: not twice
    e.RunFrame(1.0 / 60);
    EXPECT_EQ(UiPart(report.StateLine()),
              "\"ui\":{\"Title\":{\"active\":true},\"Skin2\":{\"active\":true},\"Skin10\":{\"active\":true},"
              "\"Hidden\":{\"active\":false},\"Other\":{\"active\":true}}");

    bool probed = false;
    report.Register({.ui = {"Other"}, .probe = [&](engine::RunnerGameFacts& f) {
                         probed = true;
                         f.score = 12;
                     }});
    std::string line = report.StateLine();
    EXPECT_TRUE(probed);
    EXPECT_NE(line.find("\"score\":12,"), std::string::npos);
    EXPECT_EQ(UiPart(line), "\"ui\":{\"Other\":{\"active\":true}}");
}

}  // namespace
