/*
 * Builds small engines by hand and checks the state line that RunnerReport writes about them. One
 * test creates objects, registers names and a probe, then reads the ui part and the score; the
 * other feeds the mixer and the headless device and drops what they recorded before asking for a
 * line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/HeadlessDevice.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/device/Device.h"
#include "platform/object/Engine.h"

namespace {

// The "ui" part of a state line.
std::string UiPart(const std::string& line) {
    size_t from = line.find("\"ui\":");
    size_t to = line.find(",\"sounds\":");
    // Relies on sounds being the key right after ui. Without ui in the line, substr throws
    // std::out_of_range.
    return line.substr(from, to - from);
}

TEST(RunnerReport, ReportsTheRegisteredNamesInOrderWithNumberedOnesByNumber) {
    engine::Engine e;
    e.OpenScene(1, "shop", false);
    for (const char* name : {"Skin10", "Title", "Skin2", "Skinny", "Skin2", "Other"}) e.CreateObject(name);
    e.CreateObject("Hidden")->SetActive(false);
    auto& report = e.Service<engine::RunnerReport>();
    // Skin# stands for Skin followed by a number, so Skinny stays out, the two Skin2 objects give
    // one entry, and 2 comes before 10 although text order would reverse them. Missing has no
    // object and gets no entry, while the inactive Hidden is still reported.
    report.Register({.ui = {"Title", "Skin#", "Missing", "Hidden"}});
    report.AddReportedUI("Other");
    report.AddReportedUI("Title");  // already reported: not twice
    e.RunFrame(1.0 / 60);
    EXPECT_EQ(UiPart(report.StateLine()),
              "\"ui\":{\"Title\":{\"active\":true},\"Skin2\":{\"active\":true},\"Skin10\":{\"active\":true},"
              "\"Hidden\":{\"active\":false},\"Other\":{\"active\":true}}");

    bool probed = false;
    // Registering again replaces the earlier list. The probe runs inside StateLine and holds
    // probed by reference, so that variable must still be alive then.
    report.Register({.ui = {"Other"}, .probe = [&](engine::RunnerGameFacts& f) {
                         probed = true;
                         f.score = 12;
                     }});
    std::string line = report.StateLine();
    EXPECT_TRUE(probed);
    EXPECT_NE(line.find("\"score\":12,"), std::string::npos);
    EXPECT_EQ(UiPart(line), "\"ui\":{\"Other\":{\"active\":true}}");
}

// A run with no line left to write drops its records each frame; whatever is recorded after a
// drop is still reported whole, in order, by the next line.
TEST(RunnerReport, DroppedRecordsLeaveOnlyWhatCameAfter) {
    engine::Engine e;
    auto& device = e.Service<engine::DeviceService>();
    device.SetDevice(std::make_unique<engine::HeadlessDevice>());
    engine::Mixer& mixer = e.Service<engine::AudioSystem>().mixer();
    auto clip = [](const char* name) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = name;
        c->measuredFrames = 10;
        return c;
    };
    auto& report = e.Service<engine::RunnerReport>();
    mixer.PlayOneShot(clip("Old"));
    device.headless()->Vibrate(40);
    report.DropRecorded();
    mixer.PlayOneShot(clip("New"));
    const std::string line = report.StateLine();
    EXPECT_NE(line.find("\"sounds\":[\"New\"],"), std::string::npos) << line;
    EXPECT_NE(line.find("\"vibrations\":[],"), std::string::npos) << line;
}

}  // namespace
