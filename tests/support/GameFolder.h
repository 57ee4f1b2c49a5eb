// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// Small game folders for tests: scenario files from a list of scenes, and
// pictures made on the spot.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/PlayerFiles.h"

namespace driver {
class Driver;
}

namespace test {

struct SceneSpec {
    int index = 0;
    int next = 0;
    int choice = 0;
    int back = 0;
    int chara = 0;
    std::string line1, line2, line3;  // UTF-8, converted to CP932
};

// The scenario text of a file whose last scene is last_index: every index from
// 0 to last_index, the ones not listed all zeros with empty lines.
std::string ScenarioText(int last_index, const std::vector<SceneSpec>& scenes);

// An 800 x 600 (or w x h) baseline JPEG of one colour, made with cjpeg.
void WriteJpeg(const std::string& path, std::uint32_t rgb, int w = 800, int h = 600);

// A legal progressive w x h JPEG that sends every coefficient of each of its
// three components in a scan of its own, one bit at a time from top_bit
// down: 190 scans a bit, 2,090 from bit 10, the most successive approximation
// allows. Each scan is a pass over the whole picture for the decoder.
std::vector<std::uint8_t> ManyScanJpeg(int w, int h, int top_bit = 10);

// An 800 x 600 24-bit BMP, black except a filled rectangle of colour rgb.
void WriteCharacter(const std::string& path, std::uint32_t rgb, int left, int top, int right,
                    int bottom);

// Minimal MIDI files RVMUS00.mid to RVMUS04.mid, enough for the recording
// music device, which checks only that a track is there and looks like MIDI.
void WriteTracks(const std::string& dir);

// A script for the driver whose steps are commands or checks of the game as it
// stands between two commands.
class Session {
public:
    Session& Do(std::string command);
    Session& Check(std::function<void(driver::Driver&)> check);
    // Runs once the windows exist, before the main window is shown.
    Session& BeforeShow(std::function<void(driver::Driver&)> setup);
    // Plays the steps in a driver for dir; returns what the driver printed.
    // files: where the game keeps the scenes seen and the settings.
    std::string Play(const std::string& dir, const PlayerFiles& files = {});

private:
    struct Step {
        std::string command;
        std::function<void(driver::Driver&)> check;
    };
    std::vector<Step> steps_;
    std::function<void(driver::Driver&)> before_show_;
};

}  // namespace test
