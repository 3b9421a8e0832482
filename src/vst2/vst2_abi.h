/*
 * Declares the VST 2 plug-in records, function-pointer types and numeric constants that host and
 * plug-in exchange, plus one compile-time packing helper. The plug-in side is reached through
 * AEffect's function pointers, called with EffectOpcode values. The host side is reached through
 * HostCallback, called with HostOpcode values. Field order, field types and enum values form the
 * binary contract, so none of them may be reordered or renumbered.
 */
#pragma once

// Our declarations of the VST 2 C interface as hosts speak it: record layouts, opcode and flag
// numbers. Written from the interface's public facts; nothing here is behaviour.

#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
// Only builds with both _WIN32 and __i386__ defined use __cdecl; elsewhere the macro is empty and
// the default convention applies.
#define VST2_CALL __cdecl
#else
#define VST2_CALL
#endif

namespace vst2 {

struct AEffect;

using HostCallback = std::intptr_t(VST2_CALL*)(AEffect*, std::int32_t opcode, std::int32_t index,
                                               std::intptr_t value, void* ptr, float opt);
using DispatcherProc = std::intptr_t(VST2_CALL*)(AEffect*, std::int32_t opcode, std::int32_t index,
                                                 std::intptr_t value, void* ptr, float opt);
using ProcessProc = void(VST2_CALL*)(AEffect*, float** inputs, float** outputs,
                                     std::int32_t frames);
using ProcessDoubleProc = void(VST2_CALL*)(AEffect*, double** inputs, double** outputs,
                                           std::int32_t frames);
using SetParameterProc = void(VST2_CALL*)(AEffect*, std::int32_t index, float value);
using GetParameterProc = float(VST2_CALL*)(AEffect*, std::int32_t index);

// Packs four characters into one 32-bit value, first character in the high byte:
// fourcc('A','B','C','D') is 0x41424344. Each char passes through unsigned char first, so bytes
// above 127 do not sign-extend into the upper bits.
constexpr std::int32_t fourcc(char a, char b, char c, char d) {
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 24) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 16) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 8) |
        static_cast<std::uint32_t>(static_cast<unsigned char>(d)));
}

constexpr std::int32_t Magic = fourcc('V', 's', 't', 'P');

// Pointer-sized members (the procs, resvd1, resvd2, object, user) change size between 32- and
// 64-bit builds, so every later offset differs by platform. The members must keep this exact
// order.
struct AEffect {
    std::int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    std::int32_t numPrograms;
    std::int32_t numParams;
    std::int32_t numInputs;
    std::int32_t numOutputs;
    std::int32_t flags;
    std::intptr_t resvd1;
    std::intptr_t resvd2;
    std::int32_t initialDelay;
    std::int32_t realQualities;
    std::int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    std::int32_t uniqueID;
    std::int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

// Each flag is a single bit, so flags combine with |. The bits 64, 128, 1024 and 2048 are left
// unnamed.
enum EffectFlags : std::int32_t {
    effFlagsHasEditor = 1,
    effFlagsHasClip = 2,
    effFlagsHasVu = 4,
    effFlagsCanMono = 8,
    effFlagsCanReplacing = 16,
    effFlagsProgramChunks = 32,
    effFlagsIsSynth = 256,
    effFlagsNoSoundInStop = 512,
    effFlagsCanDoubleReplacing = 4096,
};

// Values come from their position after effOpen = 0, so inserting or removing a name shifts every
// later opcode. For example, effProcessEvents is 25 and effCanDo is 51 only because of the names
// before them.
enum EffectOpcode : std::int32_t {
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents,
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
};

// Unlike EffectOpcode, every value is written out. The gaps (5, 20 to 22, 25 to 31 and others) are
// opcodes left unnamed here.
enum HostOpcode : std::int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterProcessEvents = 8,
    audioMasterSetTime = 9,
    audioMasterTempoAt = 10,
    audioMasterGetNumAutomatableParameters = 11,
    audioMasterGetParameterQuantization = 12,
    audioMasterIOChanged = 13,
    audioMasterNeedIdle = 14,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetAutomationState = 24,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Eight doubles and six int32 fields make 64 + 24 = 88 bytes, a multiple of 8, so no tail padding
// is needed where double aligns to 8.
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    std::int32_t timeSigNumerator;
    std::int32_t timeSigDenominator;
    std::int32_t smpteOffset;
    std::int32_t smpteFrameRate;
    std::int32_t samplesToNextClock;
    std::int32_t flags;
};

// Single-bit values that combine with |; playing with a valid tempo is 2 | 1024 = 1026.
enum TimeInfoFlags : std::int32_t {
    kVstTransportPlaying = 2,
    kVstPpqPosValid = 512,
    kVstTempoValid = 1024,
    kVstBarsValid = 2048,
    kVstTimeSigValid = 8192,
};

// The first four int32 fields are shared with VstMidiEvent, and type tells which record the bytes
// hold.
struct VstEvent {
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    char data[16];
};

struct VstEvents {
    std::int32_t numEvents;
    std::intptr_t reserved;
    // Only two event pointers fit in this declaration. More events need storage laid out past the
    // end of the record, with numEvents giving the real count.
    VstEvent* events[2];
};

constexpr std::int32_t kVstMidiType = 1;

// This record is 32 bytes like VstEvent (six int32 fields, then eight chars), so a VstEvent whose
// type is kVstMidiType can be read through this layout.
struct VstMidiEvent {
    std::int32_t type;
    std::int32_t byteSize;
    std::int32_t deltaFrames;
    std::int32_t flags;
    std::int32_t noteLength;
    std::int32_t noteOffset;
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The label arrays have a fixed size, so text put into them must fit, including its terminating
// NUL.
struct VstPinProperties {
    char label[64];
    std::int32_t flags;
    std::int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

enum PinFlags : std::int32_t { kVstPinIsActive = 1, kVstPinIsStereo = 2, kVstPinUseSpeaker = 4 };

struct VstParameterProperties {
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[64];
    std::int32_t flags;
    std::int32_t minInteger;
    std::int32_t maxInteger;
    std::int32_t stepInteger;
    std::int32_t largeStepInteger;
    char shortLabel[8];
    std::int16_t displayIndex;
    std::int16_t category;
    std::int16_t numParametersInCategory;
    std::int16_t reserved;
    char categoryLabel[24];
    char future[16];
};

enum ParameterFlags : std::int32_t {
    kVstParameterIsSwitch = 1,
    kVstParameterUsesIntegerMinMax = 2,
    kVstParameterUsesFloatStep = 4,
    kVstParameterUsesIntStep = 8,
    kVstParameterSupportsDisplayIndex = 16,
    kVstParameterSupportsDisplayCategory = 32,
    kVstParameterCanRamp = 64,
};

// Fields run top, left, bottom, right. Width is right - left, so left 0 and right 640 give 640.
struct ERect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

enum PlugCategory : std::int32_t {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
};

} // namespace vst2
