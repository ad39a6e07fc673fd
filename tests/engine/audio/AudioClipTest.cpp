/*
 * Checks how WAV and Ogg Vorbis bytes become 16-bit clips, directly and through Resources, and
 * that decoding waits until samples are asked for. WAV files are assembled in memory: Fmt and
 * Samples16 make chunk bodies and Riff wraps them, which lets a case spoil a single field. Ogg
 * data comes from fixture files. The last two tests change global state, the resources path and
 * the audio backend, and set it again at their end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Low byte first, as RIFF stores numbers. Masking keeps the two's complement bits of negative
// samples, so -2 becomes fe ff.
void Put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
// The low half goes first, so 44100 (0xAC44) is written as 44 ac 00 00.
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<int>(v & 0xffff));
    Put16(s, static_cast<int>(v >> 16));
}

// A RIFF file from its chunks; each chunk is an id and a body.
std::string Riff(const std::vector<std::pair<std::string, std::string>>& chunks) {
    // Part of the body because the size in the RIFF header counts these four bytes, though not the
    // eight bytes of the header itself.
    std::string body = "WAVE";
    for (auto& [id, data] : chunks) {
        body += id;
        Put32(body, static_cast<uint32_t>(data.size()));
        body += data;
        // Chunks start on even offsets, and the pad byte is not counted in the chunk's size: a
        // three-byte body records 3 but takes up 4.
        if (data.size() & 1) body += '\0';
    }
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Builds the body of a format chunk: 16 bytes in the plain form, 40 in the extensible one, where
// the real format tag moves into the sub-format.
std::string Fmt(int format, int channels, int rate, int bits, bool extensible = false) {
    std::string f;
    Put16(f, extensible ? 0xFFFE : format);
    Put16(f, channels);
    Put32(f, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
    Put32(f, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    if (extensible) {
        // The number of extension bytes that follow: 2 + 4 + 2 + 14 = 22.
        Put16(f, 22);
        Put16(f, bits);
        Put32(f, 3);
        Put16(f, format);  // the sub-format GUID starts with the format tag
        f += std::string(14, '\0');
    }
    return f;
}

std::string Samples16(std::initializer_list<int> v) {
    std::string s;
    for (int x : v) Put16(s, x);
    return s;
}

TEST(AudioClip, WavFilesDecodeToSixteenBitSamples) {
    struct Case {
        const char* what;
        std::string file;
        int channels, rate;
        std::vector<int16_t> samples;
    };
    // Eight-bit WAV samples are unsigned around 128 and scale by 256: 0x80 gives 0, 0xff gives 127
    // * 256 = 32512 and 0x00 gives -32768. That string needs its explicit length because it
    // contains a zero byte. In the stereo case the reader must step over the pad byte after "abc"
    // to find the format chunk.
    const Case cases[] = {
        {"8-bit mono",
         Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", std::string("\x80\xff\x00", 3)}}),
         1,
         8000,
         {0, 32512, -32768}},
        {"16-bit stereo after an odd-sized chunk",
         Riff({{"LIST", "abc"}, {"fmt ", Fmt(1, 2, 44100, 16)}, {"data", Samples16({1, -2, 300, -32768})}}),
         2,
         44100,
         {1, -2, 300, -32768}},
        {"extensible 16-bit",
         Riff({{"fmt ", Fmt(1, 1, 22050, 16, true)}, {"data", Samples16({7, 8})}}),
         1,
         22050,
         {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::FromWav(c.file, "beep");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->data(), c.samples);
        // Length counts frames, not single samples: four stereo samples are two frames, or 2 /
        // 44100 s.
        EXPECT_FLOAT_EQ(clip->length(),
                        static_cast<float>(c.samples.size() / static_cast<size_t>(c.channels)) / c.rate);
    }
}

TEST(AudioClip, BrokenWavFilesGiveNoneAndSayWhy) {
    std::string data = Samples16({1, 2, 3, 4});
    struct Case {
        const char* what;
        std::string file;
        const char* log;
    };
    // The last row keeps 30 bytes: 12 of RIFF header, 8 of chunk header and only 10 of the 16
    // format bytes the chunk announces.
    const Case cases[] = {
        {"not RIFF", "RIFX" + std::string(20, '\0'), "is not a WAV file"},
        {"too short", "RIFF", "is not a WAV file"},
        {"no format", Riff({{"data", data}}), "has no format chunk"},
        {"no data", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}}), "has no data chunk"},
        {"float samples", Riff({{"fmt ", Fmt(3, 1, 8000, 32)}, {"data", data}}), "is not PCM (format 3)"},
        {"24-bit", Riff({{"fmt ", Fmt(1, 1, 8000, 24)}, {"data", data}}), "has 24-bit samples"},
        {"three channels", Riff({{"fmt ", Fmt(1, 3, 8000, 16)}, {"data", data}}), "has 3 channels"},
        {"zero rate", Riff({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", data}}), "has a sample rate of 0"},
        {"format chunk past the end", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}}).substr(0, 30),
         "has a broken format chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each row, so a message from an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(AudioClip::FromWav(c.file, "bad"), nullptr);
        EXPECT_TRUE(log.Contains(std::string("AudioClip: \"bad\" ") + c.log, LogType::Warning));
    }

    // A data chunk cut short keeps the whole samples that are there.
    std::string cut = Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"data", data}});
    // Leaves 5 of the 8 data bytes, which is two whole samples and a stray byte, while the header
    // still announces 8.
    cut.resize(cut.size() - 3);
    LogCapture log;
    auto clip = AudioClip::FromWav(cut, "cut");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->data(), (std::vector<int16_t>{1, 2}));
    EXPECT_TRUE(log.Contains("cut short"));
}

TEST(AudioClip, OggVorbisDecodes) {
    std::string bytes = test::ReadFile(test::SourcePath("tests/engine/audio/fixtures/tone.ogg"));
    // Stops here if the fixture could not be read, so that a missing file is not mistaken for a
    // decoding failure.
    ASSERT_FALSE(bytes.empty());
    auto clip = AudioClip::FromOgg(bytes, "tone");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
    // Channels, rate and length would also match a silent clip; the peak shows that real sound
    // came out.
    int peak = 0;
    for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);  // the fixture is a 440 Hz tone at about 12000

    LogCapture log;
    EXPECT_EQ(AudioClip::FromOgg(bytes.substr(0, 100), "torn"), nullptr);
    EXPECT_TRUE(log.Contains("AudioClip: \"torn\" is not a readable Ogg Vorbis file"));
}

// The fixture is a 2,430-byte tone of 400 frames whose last page says 40 million (83 minutes at
// 8 kHz): taken at its word, the clip held 80 MB of silence.
TEST(AudioClip, AnOggIsMeasuredByWhatItHoldsNotByWhatItsLastPageSays) {
    auto clip = AudioClip::FromOgg(
        test::ReadFile(test::SourcePath("tests/engine/audio/fixtures/length_lie.ogg")), "lie");
    ASSERT_NE(clip, nullptr);
    // Leaves ample room above the 400 real frames while staying far below the 40 million claimed.
    EXPECT_LT(clip->samples(), 4096);
    EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples()));
}

TEST(AudioClip, LoadsByPathFromWavOrOgg) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.File("Sounds"));
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before anything loads it.
    std::ofstream(dir.File("Sounds/beep.wav"), std::ios::binary)
        << Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"data", Samples16({5, 6, 7})}});
    std::filesystem::copy_file(test::SourcePath("tests/engine/audio/fixtures/tone.ogg"),
                               dir.File("Sounds/tone.ogg"));
    std::string previous = Application::resourcesPath();
    Application::setResourcesPath(dir.path());
    // Loads are cached, as the repeated load below returning the same clip shows, so the reset
    // follows the change of path.
    Resources::Reset();

    // The path carries no extension; the loader finds the .wav here and the .ogg further down.
    auto beep = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->samples(), 3);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/beep"), beep);
    auto tone = Resources::Load<AudioClip>("Sounds/tone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->frequency(), 22050);
    {
        LogCapture log;
        EXPECT_EQ(Resources::Load<AudioClip>("Sounds/none"), nullptr);
    }

    Resources::Reset();
    Application::setResourcesPath(previous);
}

// Headless start-up must not pay for decoding every sound: a file is measured when it loads,
// the silent output plays it by its length alone, and the samples are decoded when asked for.
TEST(AudioClip, FilesDecodeOnlyWhenTheirSamplesAreNeeded) {
    std::string tone = test::ReadFile(test::SourcePath("tests/engine/audio/fixtures/tone.ogg"));
    struct Case {
        const char* what;
        std::shared_ptr<AudioClip> clip;
        int channels;
    };
    const Case cases[] = {
        {"16-bit stereo wav, odd sample dropped",
         AudioClip::FromWav(Riff({{"fmt ", Fmt(1, 2, 8000, 16)}, {"data", Samples16({1, 2, 3, 4, 5})}}),
                            "pairs"),
         2},
        {"8-bit wav", AudioClip::FromWav(Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", "\x80\x81\x7f"}}), "b"),
         1},
        {"ogg", AudioClip::FromOgg(tone, "tone"), 1},
    };
    // Set before the shutdown, so that the output started afterwards is the silent one.
    Settings::Set("audio.backend", "silent");
    Audio::Shutdown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.clip, nullptr);
        EXPECT_FALSE(c.clip->decoded());
        // Measured before data() is called, since that call triggers decoding. The values are
        // compared again afterwards to show that the measurement agrees with the decoded samples.
        const int frames = c.clip->samples();
        const float length = c.clip->length();
        EXPECT_GT(frames, 0);

        SceneObject* speaker = SceneObject::Create("Speaker");
        auto* source = speaker->AddComponent<AudioSource>();
        source->setClip(c.clip);
        source->Play();
        test::StepFrames(2, 0.01f);
        // Two frames make 0.02 s. The WAV clips last 2 / 8000 and 3 / 8000 s and have finished by
        // then, while the quarter-second tone is still playing.
        EXPECT_EQ(source->isPlaying(), length > 0.02f);
        EXPECT_FALSE(c.clip->decoded());

        // Decoding keeps what was measured.
        EXPECT_EQ(c.clip->data().size(), static_cast<size_t>(frames * c.channels));
        EXPECT_TRUE(c.clip->decoded());
        EXPECT_EQ(c.clip->samples(), frames);
        EXPECT_FLOAT_EQ(c.clip->length(), length);
        // Removes this row's speaker before the next one is created.
        World::Reset();
    }
    // Five samples make two stereo frames, so the fifth is dropped. The 8-bit values lie at 0, +1
    // and -1 from the centre, which scales to 0, 256 and -256.
    EXPECT_EQ(cases[0].clip->data(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(cases[1].clip->data(), (std::vector<int16_t>{0, 256, -256}));
    // Ends the silent output so that it does not last beyond this test.
    Audio::Shutdown();
    Settings::Set("audio.backend", "");
}

}  // namespace
}  // namespace engine
