// The codes our music command interface returns: 0 for success, one distinct code per kind of failure.
#pragma once

#include <cstdint>

namespace mci {

constexpr std::int32_t kOk = 0;
constexpr std::int32_t kUnrecognizedCommand = 261;  // not one of the commands we understand
constexpr std::int32_t kNotOpen = 263;              // nothing is open under any alias
constexpr std::int32_t kUnknownAlias = 264;         // the alias names nothing that is open
constexpr std::int32_t kNoSoundfont = 266;          // MIDI needs a General MIDI soundfont
constexpr std::int32_t kReplyTooSmall = 268;        // the reply does not fit the buffer
constexpr std::int32_t kFileNotFound = 275;         // no such file
constexpr std::int32_t kFileTooLarge = 277;         // far larger than any tune (over 4 MiB)
constexpr std::int32_t kNoPlayerForType = 281;      // no player for the file's extension
constexpr std::int32_t kAliasInUse = 289;           // the alias is already open
constexpr std::int32_t kOneTuneAtATime = 290;       // another alias already holds the one tune
constexpr std::int32_t kUnplayableFile = 296;       // the file is not a tune we can play
constexpr std::int32_t kNoAudioDevice = 306;        // no audio output (absent or busy)

}  // namespace mci
