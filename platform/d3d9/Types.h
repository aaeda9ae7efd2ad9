#pragma once
// The values the device interface speaks in. The numbers of formats, blend
// factors and the like follow the Direct3D 9 conventions that stored
// settings and the engines' state tables use; everything else is ours.
#include <array>
#include <cstdint>
#include <string>

namespace platform {
class Window;
}

namespace platform::d3d9 {

// Results of device calls: 0 and above succeed.
enum Result : int {
    kOk = 0,
    kFail = -1,
    kInvalidCall = -2,
    kNotAvailable = -3,
    kOutOfVideoMemory = -4,
    // Another program has the screen; nothing can be restored yet.
    kDeviceLost = -5,
    // The device was lost and may now be reset.
    kDeviceNotReset = -6,
};
inline bool succeeded(int result) { return result >= 0; }

// The version the engines ask for; the layer refuses any other.
constexpr int kSdkVersion = 32;

enum class Format : int {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    P8 = 41,
    D24S8 = 75,
    D16 = 80,
    Index16 = 101,
    Index32 = 102,
};

enum class Pool { Default, Managed, SystemMemory };
enum class DeviceType { Hal = 1 };
enum class ResourceType { Surface = 1, Texture = 3 };

enum Usage : unsigned {
    kUsageRenderTarget = 0x1,
    kUsageDepthStencil = 0x2,
    kUsageWriteOnly = 0x8,
    kUsageSoftwareProcessing = 0x10,
    kUsagePoints = 0x40,
    kUsageDynamic = 0x200,
};

enum LockFlag : unsigned {
    kLockReadOnly = 0x10,
    kLockNoSysLock = 0x800,
    kLockNoOverwrite = 0x1000,
    kLockDiscard = 0x2000,
    kLockNoDirtyUpdate = 0x8000,
};

enum Behaviour : unsigned {
    kMultithreaded = 0x4,
    kSoftwareVertexProcessing = 0x20,
    kHardwareVertexProcessing = 0x40,
};

enum ClearFlag : unsigned { kClearTarget = 1, kClearZBuffer = 2, kClearStencil = 4 };

enum class SwapEffect { Discard = 1, Flip = 2, Copy = 3 };
enum class PresentInterval { Default, One, Immediate };
enum class PrimitiveType { PointList = 1, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

enum class RenderState {
    ZEnable,
    ZWriteEnable,
    Lighting,
    CullMode,
    ColorVertex,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    BlendOp,
    SeparateAlphaBlendEnable,
    SrcBlendAlpha,
    DestBlendAlpha,
    BlendOpAlpha,
    ScissorTestEnable,
    AlphaTestEnable,
    AlphaRef,
    AlphaFunc,
    StencilEnable,
    StencilFunc,
    StencilRef,
    StencilMask,
    StencilFail,
    StencilZFail,
    StencilPass,
    PointSpriteEnable,
    PointScaleEnable,
    PointSize,
    Count
};

enum Blend : std::uint32_t {
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcColor = 3,
    kBlendInvSrcColor = 4,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
    kBlendDestAlpha = 7,
    kBlendInvDestAlpha = 8,
    kBlendDestColor = 9,
    kBlendInvDestColor = 10,
};
enum BlendOp : std::uint32_t { kOpAdd = 1, kOpSubtract = 2, kOpRevSubtract = 3, kOpMin = 4, kOpMax = 5 };
enum Cull : std::uint32_t { kCullNone = 1, kCullClockwise = 2, kCullCounterClockwise = 3 };
enum Compare : std::uint32_t {
    kCmpNever = 1,
    kCmpLess,
    kCmpEqual,
    kCmpLessEqual,
    kCmpGreater,
    kCmpNotEqual,
    kCmpGreaterEqual,
    kCmpAlways
};
enum StencilOp : std::uint32_t { kStencilKeep = 1, kStencilZero = 2, kStencilReplace = 3 };

enum class StageState { ColorOp, ColorArg1, ColorArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };
enum TextureOp : std::uint32_t {
    kOpDisable = 1,
    kOpSelectArg1 = 2,
    kOpSelectArg2 = 3,
    kOpModulate = 4,
    kOpModulate2x = 5
};
enum TextureArg : std::uint32_t { kArgDiffuse = 0, kArgCurrent = 1, kArgTexture = 2 };

enum class SamplerState { MagFilter, MinFilter, MipFilter, AddressU, AddressV, Count };
enum Filter : std::uint32_t { kFilterNone = 0, kFilterPoint = 1, kFilterLinear = 2 };
enum Address : std::uint32_t { kAddressWrap = 1, kAddressClamp = 3 };

enum class TransformKind { World, View, Projection };
// Row-major; points are rows multiplied from the left (p' = p M).
using Matrix = std::array<float, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// What an adapter's device can do.
struct Caps {
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
    bool hardwareTransformAndLight = false;
    bool powerOfTwoTextures = false;
    bool squareOnlyTextures = false;
    bool separateAlphaBlend = false;
    bool scissorTest = false;
    bool alphaCompareGreaterEqual = false;
    // Full-screen flips and discards keep the back buffer's alpha.
    bool alphaFullScreenFlipOrDiscard = false;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    Format format = Format::Unknown;
};

struct AdapterIdentifier {
    std::string driver;
    std::string description;
};

struct PresentParameters {
    int backBufferWidth = 0; // 0: the window's client size
    int backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    int backBufferCount = 1;
    SwapEffect swapEffect = SwapEffect::Discard;
    // None: the device draws into a hidden window of its own.
    Window* deviceWindow = nullptr;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    bool lockableBackBuffer = false;
    int fullScreenRefreshRate = 0;
    PresentInterval presentationInterval = PresentInterval::Default;
};

// Left, top, right, bottom: right and bottom lie outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct LockedRect {
    int pitch = 0;
    void* bits = nullptr;
};

enum class DeclType { Float2, Float3, Float4, Color };
enum class DeclUsage { Position, PositionT, Color, TexCoord };

struct VertexElement {
    int stream = 0;
    int offset = 0;
    DeclType type = DeclType::Float3;
    DeclUsage usage = DeclUsage::Position;
    int usageIndex = 0;
};

} // namespace platform::d3d9
