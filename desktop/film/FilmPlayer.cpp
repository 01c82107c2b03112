#include "desktop/film/FilmPlayer.h"

#include "base/devices/GameClock.h"
#include "base/devices/Keyboard.h"
#include "base/memory/MemoryManager.h"
#include "base/sound/SoundSystem.h"
#include "desktop/film/BlendTable.h"
#include "desktop/film/DeltaFrameCoder.h"
#include "desktop/film/FullFrameCoder.h"
#include "display/canvas/Canvas.h"
#include "display/canvas/Palette.h"
#include "display/canvas/PixelBuffer.h"
#include "display/vesa/VideoDriver.h"
#include "display/windows/MouseDriver.h"
#include "platform/machine/Cpu.h"
#include "platform/machine/Machine.h"
#include "platform/sound/SoundKit.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t KeyboardPort = 0x60;
constexpr std::uint8_t EscapeMake = 0x01;

// The index of a coding's decode times: 1 and 2, anything else 0.
int TimesIndex(std::int32_t encoding)
{
    return encoding == 1 || encoding == 2 ? encoding : 0;
}

} // namespace

void InterleaveStereo(const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* destination,
                      std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i) {
        destination[2 * i] = left[i];
        destination[2 * i + 1] = right[i];
    }
}

FilmPlayer::FilmPlayer() : joinBuffer_(std::make_unique<ByteArray>(JoinBufferSize, ByteArray::DefaultStep))
{
    for (MovingAverage* average : {&readTimes_, &soundTimes_, &presentTimes_})
        average->Fill(0.0f);
    for (MovingAverage& average : decodeTimes_)
        average.Fill(0.0f);
}

FilmPlayer::~FilmPlayer()
{
    FreePlayState();
    if (file_.IsOpen())
        file_.Close();
}

int FilmPlayer::Open(const char* path)
{
    file_.Open(path);
    return 1;
}

int FilmPlayer::Close()
{
    if (file_.IsOpen())
        file_.Close();
    return 1;
}

int FilmPlayer::ReadHeader()
{
    fullCoder_.reset();
    deltaCoder_.reset();
    attached_.clear();
    holding_.clear();
    current_ = advanced_ = currentLeft_ = currentRight_ = 0;
    if (Read(file_) == Rejected)
        return 0;
    StampTimes();
    fullCoder_ = std::make_unique<FullFrameCoder>(StoredWidth(), Height());
    deltaCoder_ = std::make_unique<DeltaFrameCoder>(StoredWidth(), Height());
    attached_.assign(chunkCount_, 0);
    holding_.assign(chunkCount_, 0);
    return 1;
}

int FilmPlayer::Preload()
{
    playingSound_ = false;
    SetUpRing(dataSize_, 1);
    if (dataSize_ > 0 && ReadNextBlock() == 0)
        return 0;
    // An empty data area: every (empty) chunk is there at once.
    AttachChunks();
    return bytesRead_ == dataSize_ ? 1 : 0;
}

int FilmPlayer::Rewind()
{
    current_ = 0;
    advanced_ = 0;
    return 1;
}

std::int32_t FilmPlayer::ChunkKind() const
{
    return current_ < chunkCount_ ? chunks_[current_].kind : MovieChunk::KindNothing;
}

// --- the ring ----------------------------------------------------------------------

void FilmPlayer::SetUpRing(std::uint32_t blockSize, std::uint32_t blockCount)
{
    ring_.reset();
    blocks_.clear();
    blockSize_ = blockSize;
    blockCount_ = std::max<std::uint32_t>(blockCount, 1);
    ringLength_ = blockSize_ * blockCount_;
    if (ringLength_ > 0)
        ring_ = std::make_unique<ByteArray>(ringLength_, ByteArray::DefaultStep);
    std::uint8_t* start = ring_ ? ring_->Data() : nullptr;
    ringEnd_ = start ? start + ringLength_ : nullptr;
    blocks_.resize(blockCount_);
    for (std::uint32_t i = 0; i < blockCount_; ++i)
        blocks_[i].start = start ? start + static_cast<std::size_t>(i) * blockSize_ : nullptr;
    ringPos_ = bytesRead_ = nextAttach_ = 0;
    attached_.assign(chunkCount_, 0);
    holding_.assign(chunkCount_, 0);
    for (MovieChunk& chunk : chunks_) {
        chunk.size += chunk.wrap; // whole again after a ring that split it
        chunk.data = nullptr;
        chunk.wrap = 0;
        chunk.skipped = 0;
    }
}

std::uint32_t FilmPlayer::PendingInBlock(std::uint32_t block) const
{
    return block < blocks_.size() ? static_cast<std::uint32_t>(blocks_[block].pending) : 0;
}

bool FilmPlayer::Consumed(const MovieChunk& chunk) const
{
    if (chunk.kind == MovieChunk::KindNothing)
        return false;
    return chunk.IsSound() ? playingSound_ : true;
}

int FilmPlayer::ReadNextBlock()
{
    if (bytesRead_ >= dataSize_ || blocks_.empty() || blocks_[ringPos_].pending > 0)
        return 0;
    Block& block = blocks_[ringPos_];
    const std::uint32_t n = std::min(blockSize_, dataSize_ - bytesRead_);
    if (block.start == nullptr || !file_.ReadBlock(block.start, n)) {
        // The file ends early (the header reader made sure it should not):
        // the data ends where the reading stopped.
        dataSize_ = bytesRead_;
        return 0;
    }
    block.length = n;
    bytesRead_ += n;
    ringPos_ = (ringPos_ + 1) % blockCount_;
    AttachChunks();
    return 1;
}

void FilmPlayer::AttachChunks()
{
    while (nextAttach_ < chunkCount_) {
        MovieChunk& chunk = chunks_[nextAttach_];
        if (chunk.skipped) {
            ++nextAttach_;
            continue;
        }
        if (static_cast<std::uint64_t>(chunk.offset) + chunk.size > bytesRead_)
            break;
        const std::uint32_t at = ringLength_ > 0 ? chunk.offset % ringLength_ : 0;
        chunk.data = ring_ ? ring_->Data() + at : nullptr;
        // A payload that runs past the ring's end continues at its start.
        const std::uint64_t end = static_cast<std::uint64_t>(at) + chunk.size;
        chunk.wrap = end > ringLength_ ? static_cast<std::uint32_t>(end - ringLength_) : 0;
        chunk.size -= chunk.wrap;
        attached_[nextAttach_] = 1;
        if (Consumed(chunk) && blockSize_ > 0) {
            ++blocks_[(chunk.offset / blockSize_) % blockCount_].pending;
            holding_[nextAttach_] = 1;
        }
        ++nextAttach_;
    }
}

void FilmPlayer::Release(std::uint32_t index)
{
    if (index >= holding_.size() || !holding_[index])
        return;
    holding_[index] = 0;
    --blocks_[(chunks_[index].offset / blockSize_) % blockCount_].pending;
}

const MovieChunk& FilmPlayer::ChunkData(std::uint32_t index)
{
    const MovieChunk& chunk = chunks_[index];
    if (chunk.wrap == 0)
        return chunk;
    const std::uint32_t whole = chunk.size + chunk.wrap;
    if (joinBuffer_->Size() < whole)
        joinBuffer_->Resize(whole);
    std::uint8_t* join = joinBuffer_->Data();
    std::memcpy(join, chunk.data, chunk.size);
    std::memcpy(join + chunk.size, ring_->Data(), chunk.wrap);
    scratch_.kind = chunk.kind;
    scratch_.encoding = chunk.encoding;
    scratch_.offset = chunk.offset;
    scratch_.time = chunk.time;
    scratch_.skipped = chunk.skipped;
    scratch_.data = join;
    scratch_.size = whole;
    scratch_.wrap = 0;
    return scratch_;
}

// Every block passed over is counted as read without reading it; the chunks
// it passes can never be read whole and are marked skipped. Passing stops
// one block short of chunk j, once the data is exhausted, or at a block
// still in use; then the file moves on by the bytes passed and the reading
// goes on normally until chunk j is there or a read cannot proceed.
void FilmPlayer::SkipTo(std::uint32_t j)
{
    if (j >= chunkCount_ || blocks_.empty())
        return;
    const std::uint64_t target = chunks_[j].offset;
    std::uint32_t passed = 0;
    while (static_cast<std::uint64_t>(bytesRead_) + blockSize_ < target && bytesRead_ < dataSize_ &&
           blocks_[ringPos_].pending == 0) {
        const std::uint32_t n = std::min(blockSize_, dataSize_ - bytesRead_);
        bytesRead_ += n;
        passed += n;
        ringPos_ = (ringPos_ + 1) % blockCount_;
        // Chunks wholly passed, and the one that starts before the bytes
        // passed and ends after them, can never be read whole.
        while (nextAttach_ < chunkCount_ && chunks_[nextAttach_].offset < bytesRead_) {
            chunks_[nextAttach_].skipped = 1;
            chunks_[nextAttach_].wrap = 0;
            ++nextAttach_;
        }
    }
    if (passed > 0)
        file_.SeekCurrent(static_cast<std::int32_t>(passed));
    while (!attached_[j] && !chunks_[j].skipped && ReadNextBlock()) {
    }
}

// --- stepping --------------------------------------------------------------------------

int FilmPlayer::NextFrame()
{
    for (std::uint32_t i = current_ + 1; i < chunkCount_; ++i) {
        const MovieChunk& chunk = chunks_[i];
        if (!chunk.IsFrameSlot())
            continue;
        if (chunk.skipped) {
            needKeyFrame_ = 1;
            continue;
        }
        // Chunks are attached in order: none after this one is there either.
        if (!attached_[i])
            return 0;
        Release(current_);
        current_ = i;
        ++advanced_;
        return 1;
    }
    return 0;
}

int FilmPlayer::DecodeFrame(Canvas& canvas)
{
    if (current_ >= chunkCount_ || !attached_[current_])
        return 0;
    const MovieChunk& chunk = ChunkData(current_);
    if (chunk.kind == MovieChunk::KindPalette) {
        if (!applyPalette_)
            return 1;
        VideoDriver& video = VideoDriver::Instance();
        if (colourMask_ == nullptr) {
            video.SetDacRange(0, 256, chunk.data);
        } else {
            for (int i = 0; i < 256; ++i)
                if (colourMask_[i] == 1)
                    video.SetDacColour(i, chunk.data[3 * i], chunk.data[3 * i + 1], chunk.data[3 * i + 2]);
        }
        // The header reader made sure a half-width film's palettes carry
        // the blend table.
        if (IsHalfWidth() && chunk.size == HalfWidthPaletteBytes)
            GetBlendTable().CopyFrom(chunk.data + PaletteBytes);
        return 1;
    }
    if (!fullCoder_ || !deltaCoder_)
        return 0;
    switch (chunk.encoding) {
    case MovieChunk::EncodingWholeFrame:
        return fullCoder_->Decode(chunk.data, chunk.size, canvas) ? 1 : 0;
    case MovieChunk::EncodingChange:
        return deltaCoder_->Decode(chunk.data, chunk.size, canvas) ? 1 : 0;
    default:
        return 1;
    }
}

int FilmPlayer::GetPalette(Palette& palette)
{
    if (current_ >= chunkCount_ || !attached_[current_] || chunks_[current_].kind != MovieChunk::KindPalette)
        return 0;
    const MovieChunk& chunk = ChunkData(current_);
    for (int i = 0; i < 256; ++i)
        palette.SetColour(i, chunk.data[3 * i], chunk.data[3 * i + 1], chunk.data[3 * i + 2]);
    return 1;
}

// --- sound -----------------------------------------------------------------------------

MovieChunk* FilmPlayer::NextAudio(std::int32_t kind, std::uint32_t& currentIndex)
{
    for (std::uint32_t i = currentIndex + 1; i < chunkCount_; ++i) {
        MovieChunk& chunk = chunks_[i];
        if (chunk.kind != kind || chunk.skipped)
            continue;
        if (!attached_[i])
            return nullptr;
        if (currentIndex != 0)
            Release(currentIndex);
        currentIndex = i;
        return &chunk;
    }
    return nullptr;
}

MovieChunk* FilmPlayer::NextLeftAudio()
{
    return NextAudio(MovieChunk::KindSoundLeft, currentLeft_);
}

MovieChunk* FilmPlayer::NextRightAudio()
{
    return NextAudio(MovieChunk::KindSoundRight, currentRight_);
}

std::uint32_t FilmPlayer::FindAudio(std::int32_t kind, std::uint32_t after) const
{
    for (std::uint32_t i = after + 1; i < chunkCount_; ++i)
        if (chunks_[i].kind == kind && !chunks_[i].skipped)
            return i;
    return 0;
}

bool FilmPlayer::SoundRemains() const
{
    return (leftChunk_ != nullptr || FindAudio(MovieChunk::KindSoundLeft, currentLeft_) != 0) &&
           (rightChunk_ != nullptr || FindAudio(MovieChunk::KindSoundRight, currentRight_) != 0);
}

void FilmPlayer::EndSound()
{
    if (sample_ != nullptr) {
        AIL_release_sample_handle(sample_);
        sample_ = nullptr;
    }
    soundDone_ = 1;
    // From now on no sound chunk is consumed: the ones still holding blocks
    // give them up.
    playingSound_ = false;
    leftChunk_ = rightChunk_ = nullptr;
    for (std::uint32_t i = 0; i < chunkCount_; ++i)
        if (chunks_[i].IsSound())
            Release(i);
}

std::uint32_t FilmPlayer::Interleave(const MovieChunk& left, const MovieChunk& right, std::uint8_t* destination)
{
    const std::uint32_t n = std::min(left.size + left.wrap, right.size + right.wrap);
    // Each channel is one piece, or two when it continues at the ring start;
    // the samples are interleaved piece by piece.
    std::uint32_t i = 0;
    while (i < n) {
        const std::uint8_t* l = i < left.size ? left.data + i : ring_->Data() + (i - left.size);
        const std::uint8_t* r = i < right.size ? right.data + i : ring_->Data() + (i - right.size);
        std::uint32_t run = n - i;
        if (i < left.size)
            run = std::min(run, left.size - i);
        if (i < right.size)
            run = std::min(run, right.size - i);
        InterleaveStereo(l, r, destination + 2 * static_cast<std::size_t>(i), run);
        i += run;
    }
    return n;
}

void FilmPlayer::FeedAudio()
{
    if (soundDone_)
        return;
    if (soundQueued_ >= soundChunkCount_ || !SoundRemains()) {
        if (Clock() >= static_cast<float>(secondsQueued_))
            EndSound();
        return;
    }
    if (leftChunk_ != nullptr && rightChunk_ != nullptr) {
        const std::int32_t buffer = AIL_sample_buffer_ready(sample_);
        if (buffer < 0 || buffer > 1)
            return;
        const float start = Clock();
        const std::uint32_t n = Interleave(*leftChunk_, *rightChunk_, soundBuffers_[buffer]);
        AIL_load_sample_buffer(sample_, static_cast<std::uint32_t>(buffer), soundBuffers_[buffer], 2 * n);
        soundTimes_.Add(Clock() - start);
        leftChunk_ = rightChunk_ = nullptr;
        soundQueued_ += 2;
        ++secondsQueued_;
        return;
    }
    // Fetch what is missing; a chunk not read yet that is due within the
    // look-ahead is caught up with by skipping the reading ahead to it.
    struct Channel {
        MovieChunk*& chunk;
        std::uint32_t& current;
        std::int32_t kind;
    };
    for (Channel channel : {Channel{leftChunk_, currentLeft_, MovieChunk::KindSoundLeft},
                            Channel{rightChunk_, currentRight_, MovieChunk::KindSoundRight}}) {
        if (channel.chunk != nullptr)
            continue;
        channel.chunk = NextAudio(channel.kind, channel.current);
        if (channel.chunk != nullptr)
            continue;
        const std::uint32_t next = FindAudio(channel.kind, channel.current);
        if (next != 0 && chunks_[next].time - Clock() < static_cast<float>(lookAhead_)) {
            SkipTo(next);
            ++soundCatchUps_;
        }
    }
}

// --- playing --------------------------------------------------------------------------

// A consumed chunk holds the block where it starts until the next one of its
// stream (pictures and palettes; each sound channel) is there, so from the
// start of one to the end of the next must lie within the ring less one
// block: else the reading waits for a block that is never given up. Kind 0
// chunks are never looked at.
bool FilmPlayer::FitsRing() const
{
    const std::uint64_t room = ringLength_ - std::min(ringLength_, blockSize_);
    std::uint32_t last[3] = {0, 0, 0};
    bool seen[3] = {false, false, false};
    for (std::uint32_t i = 0; i < chunkCount_; ++i) {
        const MovieChunk& chunk = chunks_[i];
        if (chunk.kind == MovieChunk::KindNothing)
            continue;
        const int stream = chunk.kind == MovieChunk::KindSoundLeft ? 1 : chunk.kind == MovieChunk::KindSoundRight ? 2 : 0;
        const std::uint64_t end = static_cast<std::uint64_t>(chunk.offset) + chunk.size;
        const std::uint32_t from = seen[stream] ? chunks_[last[stream]].offset : chunk.offset;
        if (end - from > room)
            return false;
        last[stream] = i;
        seen[stream] = true;
    }
    return true;
}

float FilmPlayer::Clock()
{
    return GameClock::Instance().Now();
}

void FilmPlayer::PacedRead()
{
    const float now = Clock();
    if (now >= lastReadTime_ + 1.0f / static_cast<float>(frameRate_)) {
        lastReadTime_ = now;
        ReadNextBlock();
        readTimes_.Add(Clock() - now);
    }
}

void FilmPlayer::RunReadAndSound()
{
    PacedRead();
    FeedAudio();
}

// The Escape key and the mouse buttons are looked at in the waits as well,
// so that a press shorter than a frame period still ends the film.
bool FilmPlayer::WaitUntil(float time)
{
    while (Clock() < time) {
        if (StopRequested())
            return false;
        RunReadAndSound();
        platform::Wait("FilmPlayer::Play");
    }
    return true;
}

void FilmPlayer::PresentFrame()
{
    VideoDriver& video = VideoDriver::Instance();
    // The doubling present counts screen columns in pairs, one per stored
    // pixel: the film's corner x (the callers give 0) is halved for it.
    if (IsHalfWidth())
        video.PresentDoubled(*frameCanvas_, 0, 0, static_cast<int>(width_ / 2), static_cast<int>(height_),
                             playX_ / 2, playY_, GetBlendTable().Data());
    else
        video.Present8(*frameCanvas_, 0, 0, static_cast<int>(width_), static_cast<int>(height_), playX_, playY_);
    ++picturesShown_;
}

bool FilmPlayer::StopRequested()
{
    if (platform::PortIn8(KeyboardPort) == EscapeMake)
        return true;
    if (MouseDriver::Exists()) {
        const MouseDriver& mouse = MouseDriver::Instance();
        if (mouse.Present() && (mouse.Left() == 0 || mouse.Right() == 0))
            return true;
    }
    return false;
}

int FilmPlayer::Play(std::int32_t x, std::int32_t y, std::int32_t volume)
{
    // 2. The header, checked before anything else happens: a film refused
    // leaves nothing behind.
    auto tearDown = [this]() {
        FreePlayState();
        Reset();
        attached_.clear();
        holding_.clear();
        fullCoder_.reset();
        deltaCoder_.reset();
        return 0;
    };
    if (!ReadHeader() || frameRate_ <= 0)
        return tearDown();
    SetUpRing(RingBlockSize, RingBlockCount);
    if (!FitsRing())
        return tearDown();
    playX_ = x;
    playY_ = y;

    // 1. The keyboard handler, unless it is installed.
    Keyboard& keyboard = Keyboard::Instance();
    const bool keyboardWasInstalled = keyboard.Installed() != 0;
    keyboard.Install();

    // 3. The ring is set up above.
    soundQueued_ = 0;
    secondsQueued_ = 0;
    lookAhead_ = 1;

    // 4. The sound: all voices of the sound system give way to the stream.
    SoundSystem& sound = SoundSystem::Instance();
    const bool soundOn = sound.Enabled() != 0;
    const int voices = soundOn ? static_cast<int>(sound.VoiceCount()) : 0;
    soundDone_ = 1;
    if (hasSound_ != 0 && soundOn) {
        sound.AllocateVoices(0);
        // Not restored afterwards: the callers set their own master volume.
        AIL_set_digital_master_volume(sound.Driver(), MasterVolume);
        MemoryManager& memory = MemoryManager::Instance();
        for (std::uint8_t*& buffer : soundBuffers_) {
            buffer = static_cast<std::uint8_t*>(memory.AllocFilled(SoundBufferSize, 0));
            memory.Lock(buffer, SoundBufferSize);
        }
        sample_ = AIL_allocate_sample_handle(sound.Driver());
        if (sample_ != nullptr) {
            AIL_init_sample(sample_);
            AIL_set_sample_type(sample_, KitStereoType, ail::FlagSigned);
            AIL_set_sample_playback_rate(sample_, SoundRate);
            AIL_set_sample_volume(sample_, volume);
            soundDone_ = 0;
        }
    }
    playingSound_ = soundDone_ == 0;

    // 5. The canvases.
    frameBuffer_ = std::make_unique<PixelBuffer>(static_cast<std::int32_t>(StoredWidth()),
                                                 static_cast<std::int32_t>(height_));
    frameCanvas_ = std::make_unique<Canvas>(frameBuffer_.get());
    frameCanvas_->Clear(0);
    if (IsHalfWidth()) {
        fullBuffer_ = std::make_unique<PixelBuffer>(static_cast<std::int32_t>(width_), static_cast<std::int32_t>(height_));
        fullCanvas_ = std::make_unique<Canvas>(fullBuffer_.get());
    }

    // 6. The pre-read: the whole of a short film.
    const std::uint32_t preRead = std::min(preRead_, dataSize_);
    while (bytesRead_ < preRead && ReadNextBlock()) {
    }

    // 7. The palette and the first picture, at once.
    current_ = 0;
    advanced_ = 0;
    DecodeFrame(*frameCanvas_);
    NextFrame();
    DecodeFrame(*frameCanvas_);
    PresentFrame();

    // 8. Counters; the first second of sound.
    for (MovingAverage* average : {&readTimes_, &soundTimes_, &presentTimes_})
        average->Fill(0.0f);
    for (MovingAverage& average : decodeTimes_)
        average.Fill(0.0f);
    droppedAtPresent_ = droppedAtDecode_ = soundCatchUps_ = 0;
    lastReadTime_ = -1.0f;
    frameReady_ = palettePending_ = needKeyFrame_ = videoDone_ = 0;
    if (!soundDone_) {
        leftChunk_ = NextLeftAudio();
        rightChunk_ = NextRightAudio();
    }

    // 9. The loop on the game clock.
    GameClock::Instance().SetTime(0.0f);
    while (!(videoDone_ && soundDone_)) {
        bool stopped = false;
        RunReadAndSound();
        if (!frameReady_) {
            if (NextFrame()) {
                const MovieChunk& chunk = chunks_[current_];
                const float now = Clock();
                const int coding = TimesIndex(chunk.encoding);
                if (chunk.kind == MovieChunk::KindPalette) {
                    frameReady_ = 1;
                    palettePending_ = 1;
                } else if (now > chunk.time || now > chunk.time - decodeTimes_[coding].Mean()) {
                    needKeyFrame_ = 1;
                    ++droppedAtDecode_;
                } else if (!needKeyFrame_ || chunk.kind == MovieChunk::KindKeyFrame) {
                    if (DecodeFrame(*frameCanvas_)) {
                        decodeTimes_[coding].Add(Clock() - now);
                        frameReady_ = 1;
                        needKeyFrame_ = 0;
                    } else {
                        // A payload the decoder refuses: dropped, the
                        // picture waits for the next key frame.
                        needKeyFrame_ = 1;
                        ++rejectedPictures_;
                    }
                }
            } else if (bytesRead_ == dataSize_) {
                videoDone_ = 1;
            }
        }
        if (frameReady_) {
            const MovieChunk& chunk = chunks_[current_];
            if (palettePending_) {
                if (WaitUntil(chunk.time)) {
                    Canvas& display = IsHalfWidth() ? *fullCanvas_ : *frameCanvas_;
                    display.Clear(0);
                    VideoDriver::Instance().Present8(display, 0, 0, static_cast<int>(width_),
                                                     static_cast<int>(height_), playX_, playY_);
                    DecodeFrame(*frameCanvas_);
                } else {
                    stopped = true;
                }
                palettePending_ = 0;
                frameReady_ = 0;
            } else {
                const float now = Clock();
                if (now > chunk.time || now > chunk.time - presentTimes_.Mean()) {
                    ++droppedAtPresent_;
                } else if (WaitUntil(chunk.time)) {
                    const float start = Clock();
                    PresentFrame();
                    presentTimes_.Add(Clock() - start);
                } else {
                    stopped = true;
                }
                frameReady_ = 0;
            }
        }
        if (stopped || StopRequested()) {
            videoDone_ = 1;
            if (!soundDone_)
                EndSound();
        }
        platform::Wait("FilmPlayer::Play");
    }

    // 10. The voices come back.
    if (soundOn) {
        if (sample_ != nullptr) {
            AIL_release_sample_handle(sample_);
            sample_ = nullptr;
        }
        sound.AllocateVoices(voices);
    }
    // 11. Everything of this play goes.
    tearDown();

    // 12. The keyboard as it was.
    if (!keyboardWasInstalled)
        keyboard.Remove();
    keyboard.Flush();
    return 1;
}

void FilmPlayer::FreePlayState()
{
    MemoryManager& memory = MemoryManager::Instance();
    for (std::uint8_t*& buffer : soundBuffers_) {
        if (buffer == nullptr)
            continue;
        memory.Unlock(buffer, SoundBufferSize);
        memory.Free(buffer);
        buffer = nullptr;
    }
    frameCanvas_.reset();
    frameBuffer_.reset();
    fullCanvas_.reset();
    fullBuffer_.reset();
    ring_.reset();
    ringEnd_ = nullptr;
    blocks_.clear();
    leftChunk_ = rightChunk_ = nullptr;
    playingSound_ = false;
}
