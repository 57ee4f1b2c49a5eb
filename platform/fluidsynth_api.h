// SPDX-FileCopyrightText: 2027 Velmora maintainers
//
// SPDX-License-Identifier: MIT

#pragma once

// The synthesiser's library, opened when the music device first needs it (on
// the thread that loads the soundfont) instead of by the program's loader:
// it brings some forty libraries of its own, which would otherwise all be
// loaded and relocated before main runs. The synthesiser's functions keep
// their own names; each one calls through the table of the opened library.
//
// For the music device's source file alone.

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

namespace platform {

// clang-format off
#define VELMORA_FLUID_FUNCTIONS(X) \
    X(new_fluid_settings) \
    X(delete_fluid_settings) \
    X(fluid_settings_setstr) \
    X(fluid_settings_setnum) \
    X(fluid_settings_setint) \
    X(fluid_settings_dupstr) \
    X(fluid_free) \
    X(fluid_set_log_function) \
    X(new_fluid_synth) \
    X(delete_fluid_synth) \
    X(fluid_synth_sfload) \
    X(fluid_synth_sfunload) \
    X(fluid_synth_add_sfloader) \
    X(new_fluid_defsfloader) \
    X(delete_fluid_sfloader) \
    X(fluid_sfloader_set_callbacks) \
    X(fluid_synth_sfcount) \
    X(fluid_synth_get_sfont) \
    X(fluid_sfont_iteration_start) \
    X(fluid_sfont_iteration_next) \
    X(fluid_preset_get_banknum) \
    X(fluid_preset_get_num) \
    X(fluid_synth_process) \
    X(fluid_synth_write_s16) \
    X(fluid_synth_get_active_voice_count) \
    X(fluid_synth_cc) \
    X(fluid_synth_count_midi_channels) \
    X(fluid_synth_all_notes_off) \
    X(fluid_synth_all_sounds_off) \
    X(fluid_synth_system_reset) \
    X(new_fluid_audio_driver2) \
    X(delete_fluid_audio_driver) \
    X(new_fluid_player) \
    X(delete_fluid_player) \
    X(fluid_player_add_mem) \
    X(fluid_player_play) \
    X(fluid_player_stop) \
    X(fluid_player_get_status) \
    X(fluid_player_get_current_tick) \
    X(fluid_player_set_tick_callback)
// clang-format on

namespace fluid_api {

struct Table {
#define VELMORA_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    VELMORA_FLUID_FUNCTIONS(VELMORA_FLUID_MEMBER)
#undef VELMORA_FLUID_MEMBER
    decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler = nullptr;
};

// Opens the libraries once, from any thread; false when the synthesiser's
// library or one of its functions is missing.
bool Load();

// The opened library's functions; only after Load returned true.
const Table& Functions();

// fluid_synth_sfload, on one OpenMP thread of the calling thread.
int LoadSoundfont(fluid_synth_t* synth, const char* path, int reset_presets);

// new_fluid_synth, one synthesiser at a time in the process.
fluid_synth_t* NewSynth(fluid_settings_t* settings);

}  // namespace fluid_api

#ifndef VELMORA_FLUID_API_IMPLEMENTATION
#define VELMORA_FLUID_CALL(name) (fluid_api::Functions().name)
#define new_fluid_settings VELMORA_FLUID_CALL(new_fluid_settings)
#define delete_fluid_settings VELMORA_FLUID_CALL(delete_fluid_settings)
#define fluid_settings_setstr VELMORA_FLUID_CALL(fluid_settings_setstr)
#define fluid_settings_setnum VELMORA_FLUID_CALL(fluid_settings_setnum)
#define fluid_settings_setint VELMORA_FLUID_CALL(fluid_settings_setint)
#define fluid_settings_dupstr VELMORA_FLUID_CALL(fluid_settings_dupstr)
#define fluid_free VELMORA_FLUID_CALL(fluid_free)
#define fluid_set_log_function VELMORA_FLUID_CALL(fluid_set_log_function)
#define new_fluid_synth fluid_api::NewSynth
#define delete_fluid_synth VELMORA_FLUID_CALL(delete_fluid_synth)
#define fluid_synth_sfload fluid_api::LoadSoundfont
#define fluid_synth_sfunload VELMORA_FLUID_CALL(fluid_synth_sfunload)
#define fluid_synth_add_sfloader VELMORA_FLUID_CALL(fluid_synth_add_sfloader)
#define new_fluid_defsfloader VELMORA_FLUID_CALL(new_fluid_defsfloader)
#define delete_fluid_sfloader VELMORA_FLUID_CALL(delete_fluid_sfloader)
#define fluid_sfloader_set_callbacks VELMORA_FLUID_CALL(fluid_sfloader_set_callbacks)
#define fluid_synth_sfcount VELMORA_FLUID_CALL(fluid_synth_sfcount)
#define fluid_synth_get_sfont VELMORA_FLUID_CALL(fluid_synth_get_sfont)
#define fluid_sfont_iteration_start VELMORA_FLUID_CALL(fluid_sfont_iteration_start)
#define fluid_sfont_iteration_next VELMORA_FLUID_CALL(fluid_sfont_iteration_next)
#define fluid_preset_get_banknum VELMORA_FLUID_CALL(fluid_preset_get_banknum)
#define fluid_preset_get_num VELMORA_FLUID_CALL(fluid_preset_get_num)
#define fluid_synth_process VELMORA_FLUID_CALL(fluid_synth_process)
#define fluid_synth_write_s16 VELMORA_FLUID_CALL(fluid_synth_write_s16)
#define fluid_synth_get_active_voice_count VELMORA_FLUID_CALL(fluid_synth_get_active_voice_count)
#define fluid_synth_cc VELMORA_FLUID_CALL(fluid_synth_cc)
#define fluid_synth_count_midi_channels VELMORA_FLUID_CALL(fluid_synth_count_midi_channels)
#define fluid_synth_all_notes_off VELMORA_FLUID_CALL(fluid_synth_all_notes_off)
#define fluid_synth_all_sounds_off VELMORA_FLUID_CALL(fluid_synth_all_sounds_off)
#define fluid_synth_system_reset VELMORA_FLUID_CALL(fluid_synth_system_reset)
#define new_fluid_audio_driver2 VELMORA_FLUID_CALL(new_fluid_audio_driver2)
#define delete_fluid_audio_driver VELMORA_FLUID_CALL(delete_fluid_audio_driver)
#define new_fluid_player VELMORA_FLUID_CALL(new_fluid_player)
#define delete_fluid_player VELMORA_FLUID_CALL(delete_fluid_player)
#define fluid_player_add_mem VELMORA_FLUID_CALL(fluid_player_add_mem)
#define fluid_player_play VELMORA_FLUID_CALL(fluid_player_play)
#define fluid_player_stop VELMORA_FLUID_CALL(fluid_player_stop)
#define fluid_player_get_status VELMORA_FLUID_CALL(fluid_player_get_status)
#define fluid_player_get_current_tick VELMORA_FLUID_CALL(fluid_player_get_current_tick)
#define fluid_player_set_tick_callback VELMORA_FLUID_CALL(fluid_player_set_tick_callback)
#define snd_lib_error_set_handler VELMORA_FLUID_CALL(snd_lib_error_set_handler)
#endif

}  // namespace platform
