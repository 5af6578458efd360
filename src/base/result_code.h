#pragma once

namespace zk {

// The one table of result codes shared by every sound, song, WAV, drum and composer
// operation. 0 is success; nothing throws across a subsystem.
enum ResultCode : int {
    kOk = 0,
    kAcmUnavailable = 1,
    kDeviceCreate = 2,
    kDeviceInitialise = 3,
    kCooperativeLevel = 4,
    kPrimaryBufferCreate = 5,
    kPrimaryBufferStart = 6,
    kWaveOpen = 7,            // cannot open, not RIFF WAVE, no "fmt ", slot not loaded
    kOutOfMemory = 8,
    kShortRead = 9,           // the file ends before the data its chunk declares
    kNotPcm = 10,
    kNoDataChunk = 11,
    kEmptyData = 12,
    kBufferCreate = 13,
    kBufferLock = 14,
    kBufferUnlock = 15,
    kBufferVolume = 16,
    kBufferStart = 18,
    kSlotEmpty = 19,
    kChannelCount = 20,       // outside 1..64, or a song declares more than 64 channels
    kNoSuchItem = 21,
    kSongCreate = 22,
    kChunkCreate = 23,
    kWriteFailed = 24,
    kChunkClose = 25,
    kNotSong = 26,
    kChunkMissing = 27,
    kBadVersion = 28,
    kTooManyWaves = 29,
    kSongOpen = 30,
    kNoListener = 31,
    kNo3DBuffer = 32,
    kEventStore = 33,
    kWaveCreate = 34,
    kReverbCreate = 35,
    kSeqOpen = 38,
    kNotSeq = 39,
    kSeqTooManyInstruments = 40,
    kSeqTooManyRows = 41,
    // Beyond the historical table: a "chan" chunk naming a channel, or a "wave" chunk naming
    // a slot, outside 0..63.
    kBadIndex = 42,
    // Screen data: a BMP that is not a 24-bit bottom-up picture or whose header promises more
    // bytes than the file holds; a picture without one non-black pixel; a malformed font file.
    kBadBitmap = 43,
    kBlankBitmap = 44,
    kBadFont = 45,
    // A program data file that must be there (the skin script, a skin bitmap) cannot be read.
    kDataFileMissing = 46,
};

}  // namespace zk
