// Processor identification from its readings, the type texts and the choice of analysis.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/result_code.h"
#include "wave/analysis_choice.h"
#include "wave/cpu_info.h"

namespace zk::wave {
namespace {

// Fills in what classification looks at and leaves the rest at its defaults. The preset type
// stands for one chosen before the rules run; it stays when no rule matches.
CpuInfo fields(std::uint32_t systemClass, std::uint32_t family, std::uint32_t model, bool mmx,
               bool mmx2, bool amd3dNow, std::uint32_t presetType = 0) {
    CpuInfo info;
    info.systemClass = systemClass;
    info.family = family;
    info.model = model;
    info.mmx = mmx;
    info.mmx2 = mmx2;
    info.amd3dNow = amd3dNow;
    info.cpuType = presetType;
    return info;
}

TEST(ClassifyProcessor, FirstMatchingRuleByClass) {
    // One processor with the type expected for it. The line matters as well as the type, since a
    // type can be set or kept without any line.
    struct Case {
        CpuInfo info;
        std::uint32_t type;
        const char* line;  // the rule's diagnostic line, or null when none is written
    };
    const char* const k3dNow = "[GCPUID]: processor identified as AMD-3D Now! compatible";
    const char* const kKatmai = "[GCPUID]: processor identified as Intel Pentium Katmai compatible";
    const char* const kMmx = "[GCPUID]: processor identified as Intel Pentium MMX compatible";
    const char* const kPentium = "[GCPUID]: processor identified as Intel Pentium compatible";
    const char* const kPro = "[GCPUID]: processor identified as Intel Pentium Pro compatible";
    const char* const kII = "[GCPUID]: processor identified as Intel Pentium II compatible";
    // Several rules can fit one row, and the first wins. Class 3, family 5, model 8 with all three
    // extensions would also pass as Katmai or MMX, but it becomes type 8. Family 6 with MMX is
    // type 6 for models 2 and 5, yet type 5 for model 1.
    const Case cases[] = {
        {fields(1, 6, 3, true, true, true), 1, nullptr},  // a 386 stays a 386 whatever it reports
        {fields(2, 5, 0, true, false, true), 2, nullptr},
        {fields(3, 5, 8, true, true, true), 8, k3dNow},  // 3DNow! before the streaming extensions
        {fields(3, 6, 7, true, true, false), 7, kKatmai},
        {fields(3, 15, 1, true, true, false), 7, kKatmai},
        {fields(3, 5, 4, true, false, false), 4, kMmx},
        {fields(3, 5, 2, false, false, false), 3, kPentium},
        {fields(3, 6, 1, true, false, false), 5, kPro},  // model 1 is the Pro even with MMX
        {fields(3, 6, 5, false, false, false), 5, kPro},
        {fields(3, 6, 5, true, false, false), 6, kII},
        {fields(3, 6, 2, true, false, false, 4), 6, kII},  // AMD without 3DNow!: family rules win
        {fields(3, 15, 2, true, false, false, 4), 4, nullptr},  // ... and otherwise it stays 4
        {fields(3, 4, 0, false, false, false), 0, nullptr},
        {fields(0, 5, 4, true, false, false), 4, kMmx},  // class 0 uses the same rules
    };
    for (const Case& c : cases) {
        // Classification writes the type into the structure it is given, so it works on a copy and
        // the row keeps its input for the messages.
        CpuInfo info = c.info;
        std::vector<std::string> lines;
        classifyProcessor(info, lines);
        EXPECT_EQ(info.cpuType, c.type) << "class " << c.info.systemClass << " family " << c.info.family;
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.type;
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{c.line});
        }
    }
}

// Describes a processor that has CPUID and runs at 450 MHz. Leaving out the last two arguments
// means it reports no extended leaves.
ProcessorReadings readings(std::uint32_t systemClass, std::uint32_t signature, std::uint32_t features,
                           const char* vendor, std::uint32_t maxExtended = 0, std::uint32_t extended = 0) {
    ProcessorReadings r;
    r.systemClass = systemClass;
    r.hasCpuId = true;
    r.signature = signature;
    r.features = features;
    r.mhz = 450;
    // Copies 12 bytes without a terminator, the length of a CPUID vendor string. The text passed
    // in must be at least that long.
    std::memcpy(r.vendor, vendor, 12);
    r.maxExtendedLeaf = maxExtended;
    r.extendedFeatures = extended;
    return r;
}

// Bits of the CPUID feature words: MMX and SSE belong in the standard word, 3DNow! in the extended
// one. They therefore go into different arguments of readings.
constexpr std::uint32_t kMmx = 1u << 23, kSse = 1u << 25, k3dNow = 1u << 31;

TEST(IdentifyProcessor, K6WithThreeDNow) {
    // Family 5, model 8, stepping 12, type field 0.
    CpuInfo info;
    std::vector<std::string> lines;
    // The highest extended leaf, 0x80000005, lies beyond 0x80000000, so the 3DNow! bit is taken
    // into account.
    ASSERT_EQ(identifyProcessor(readings(3, 0x058C, kMmx, "AuthenticAMD", 0x80000005u, k3dNow), info, lines), kOk);
    EXPECT_EQ(info.family, 5u);
    EXPECT_EQ(info.model, 8u);
    EXPECT_EQ(info.stepping, 12u);
    EXPECT_EQ(info.mmx, 1u);
    // The MMX2 flag follows the SSE bit, which is not set here.
    EXPECT_EQ(info.mmx2, 0u);
    EXPECT_EQ(info.amd3dNow, 1u);
    EXPECT_EQ(info.cpuType, 8u);
    EXPECT_STREQ(info.vendor, "AuthenticAMD");
    // The list is compared as a whole, so it fixes the order of the steps: extensions, speed,
    // vendor, 3DNow! and last the classification. The vendor line has no colon after its tag,
    // unlike the others.
    const std::vector<std::string> expected = {
        "[GCPUID]: MMX extensions found!",
        "[GCPUID]: approx. CPU speed 450 MHz",
        "[GCPUID] CPU vendor string: AuthenticAMD",
        "[GCPUID]: AMD-3D Now! extensions found",
        "[GCPUID]: processor identified as AMD-3D Now! compatible",
    };
    EXPECT_EQ(lines, expected);
}

TEST(IdentifyProcessor, ThreeDNowNeedsAnExtendedLeaf) {
    // The feature bit only counts when leaf 0x80000000 reports a leaf beyond itself.
    CpuInfo info;
    std::vector<std::string> lines;
    ASSERT_EQ(identifyProcessor(readings(3, 0x0580, kMmx, "AuthenticAMD", 0x80000000u, k3dNow), info, lines), kOk);
    EXPECT_EQ(info.amd3dNow, 0u);
    // Apart from the stepping and the highest leaf, the readings equal those of the test before.
    // Without 3DNow!, type 8 becomes 4.
    EXPECT_EQ(info.cpuType, 4u);
}

TEST(IdentifyProcessor, PentiumIIIWithStreamingExtensions) {
    CpuInfo info;
    std::vector<std::string> lines;
    // Signature 0x0673 reads from the right as stepping 3, model 7, family 6 and type field 0.
    ASSERT_EQ(identifyProcessor(readings(3, 0x0673, kMmx | kSse, "GenuineIntel"), info, lines), kOk);
    EXPECT_EQ(info.typeField, 0u);
    EXPECT_EQ(info.family, 6u);
    EXPECT_EQ(info.mmx2, 1u);
    EXPECT_EQ(info.cpuType, 7u);
    // The MMX2 line stands directly after the MMX line, in the place where the K6 above has its
    // speed.
    EXPECT_EQ(lines[1], "[GCPUID]: MMX2 extensions found!");
}

TEST(IdentifyProcessor, SignatureFieldsAndFeatures) {
    CpuInfo info;
    std::vector<std::string> lines;
    // Bits 12..15 are 1011: the type field takes bits 12..14 only.
    ASSERT_EQ(identifyProcessor(readings(3, 0xBB6A5, 0x1234, "GenuineIntel"), info, lines), kOk);
    // The signature 0xBB6A5 is taken apart from its lowest digit: 5 is the stepping, A the model
    // and 6 the family. The top digit B must not find its way into family or model.
    EXPECT_EQ(info.stepping, 0x5u);
    EXPECT_EQ(info.model, 0xAu);
    EXPECT_EQ(info.family, 0x6u);
    EXPECT_EQ(info.typeField, 0x3u);
    EXPECT_EQ(info.features, 0x1234u);
    // Both reserved fields stay 0 although bit 15 and some of the bits above it are set in the
    // signature.
    EXPECT_EQ(info.reserved1, 0u);
    EXPECT_EQ(info.reserved2, 0u);
}

TEST(IdentifyProcessor, A486NeverChecksTheVendor) {
    CpuInfo info;
    std::vector<std::string> lines;
    // The readings offer an AMD vendor, a family 5 signature and 3DNow!, which in class 3 would
    // give type 8. Class 2 settles the type before any of that is looked at.
    ASSERT_EQ(identifyProcessor(readings(2, 0x0580, kMmx | kSse, "AuthenticAMD", 0x80000005u, k3dNow), info, lines), kOk);
    EXPECT_EQ(info.cpuType, 2u);
    EXPECT_EQ(info.amd3dNow, 0u);
    EXPECT_STREQ(info.vendor, "");
    // Searches all lines for the word because the vendor line must be absent wherever it would
    // have stood.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("vendor") != std::string::npos; }),
              0);
}

TEST(IdentifyProcessor, NoCpuIdFails) {
    CpuInfo info;
    // A type left from an earlier run must not survive a failure; the call has to set it back to
    // 0.
    info.cpuType = 7;
    std::vector<std::string> lines;
    ProcessorReadings none;
    EXPECT_EQ(identifyProcessor(none, info, lines), kDetectFailed);
    EXPECT_EQ(info.cpuType, 0u);
    // The failure itself is recorded as one diagnostic line.
    EXPECT_EQ(lines.size(), 1u);
}

TEST(DetectProcessor, IdentifiesThisProcessor) {
    CpuInfo info;
#if defined(__x86_64__) || defined(__i386__)
    // Reads the processor the test runs on, so the type is checked against a range and not one
    // value.
    ASSERT_EQ(detectProcessor(info), kOk);
    EXPECT_EQ(info.systemClass, 3u);
    EXPECT_EQ(std::strlen(info.vendor), 12u);
    EXPECT_GE(info.cpuType, 3u);  // anything with CPUID is at least a Pentium
    EXPECT_LE(info.cpuType, 8u);
    // Classifying a finished result again must not change its type. This also holds when no rule
    // matches, because the type already there is kept.
    CpuInfo again = info;
    std::vector<std::string> lines;
    classifyProcessor(again, lines);
    EXPECT_EQ(again.cpuType, info.cpuType);
#else
    // On other architectures detection fails in the same way as for a processor without CPUID,
    // with type 0.
    EXPECT_EQ(detectProcessor(info), kDetectFailed);
    EXPECT_EQ(info.cpuType, 0u);
#endif
}

TEST(CpuTypeText, TheDialogTexts) {
    const char* const texts[] = {"Nie rozpoznany", "386",        "486",            "Pentium",    "Technologia MMX",
                                 "Pentium Pro",    "Pentium II", "Pentium family", "AMD 3D Now!"};
    // The position in the list is the type number. A number past the end, such as 9, gets the text
    // for type 0.
    for (std::uint32_t t = 0; t < 9; ++t) EXPECT_STREQ(cpuTypeText(t), texts[t]) << t;
    EXPECT_STREQ(cpuTypeText(9), "Nie rozpoznany");
}

TEST(ChooseAnalysis, ModeAndEntryByType) {
    struct Case {
        std::uint32_t type;
        SpectrumMode mode;
        bool entry;
    };
    // Types 0 to 2 and the unknown 9 get the double correlation, the Pentium types listed get the
    // FFT, and type 8 gets the single correlation.
    const Case cases[] = {{0, SpectrumMode::kCorrelationDouble, false}, {1, SpectrumMode::kCorrelationDouble, false},
                          {2, SpectrumMode::kCorrelationDouble, false}, {3, SpectrumMode::kFft, true},
                          {5, SpectrumMode::kFft, true},                {7, SpectrumMode::kFft, true},
                          {8, SpectrumMode::kCorrelationSingle, false}, {9, SpectrumMode::kCorrelationDouble, false}};
    for (const Case& c : cases) {
        const AnalysisChoice on = chooseAnalysis(c.type, true);
        EXPECT_EQ(on.mode, c.mode) << c.type;
        // An entry goes with the FFT mode; the correlation modes leave it null.
        EXPECT_EQ(on.entry != nullptr, c.entry) << c.type;
        // Without optimisation every processor gets the plain analysis and no FFT.
        const AnalysisChoice off = chooseAnalysis(c.type, false);
        EXPECT_EQ(off.mode, SpectrumMode::kCorrelationDouble) << c.type;
        EXPECT_EQ(off.entry, nullptr) << c.type;
    }
}

}  // namespace
}  // namespace zk::wave
