#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::particlekit {

// A value over a particle's life: keys at times 0..1 in rising order,
// linear in between, held flat before the first and after the last.
class LifeCurve {
public:
    struct Key {
        float time;
        float value;
    };

    LifeCurve() = default;
    explicit LifeCurve(float constant) : m_keys{{0.0f, constant}} {}
    explicit LifeCurve(std::vector<Key> keys) : m_keys(std::move(keys)) {}

    float at(float time) const;
    const std::vector<Key>& keys() const { return m_keys; }

private:
    std::vector<Key> m_keys{{0.0f, 0.0f}};
};

// The texture shapes the kit draws particles with.
enum class TextureShape { None, Disc, Soft, Star, Ring };
constexpr std::size_t kTextureShapes = 5;
// How particles mix with what is under them.
enum class BlendKind { Alpha, Additive, Add, Multiply, Opaque };

// One named emitter of an effect file: what it emits, how particles move
// and how they look over their lives. Times are seconds, distances and
// speeds the effect's units (pixels at scale 1), angles degrees clockwise
// from the x axis.
struct EmitterDescription {
    std::string name;
    // Particles per second while the emitter emits, and at its first emit.
    float rate = 0.0f;
    int burst = 0;
    // How long the emitter emits; negative: for ever.
    float duration = -1.0f;
    float life = 1.0f;
    float lifeSpread = 0.0f;
    float speed = 0.0f;
    float speedSpread = 0.0f;
    float direction = -90.0f;
    // The width of the cone particles leave in, centred on direction.
    float spread = 360.0f;
    float gravityX = 0.0f;
    float gravityY = 0.0f;
    // Particles start at random inside this circle round the emitter.
    float radius = 0.0f;
    std::uint32_t seed = 1;
    TextureShape texture = TextureShape::Disc;
    BlendKind blend = BlendKind::Alpha;
    // Red, green and blue as 0..1, each over life; alpha and size too.
    LifeCurve red{1.0f};
    LifeCurve green{1.0f};
    LifeCurve blue{1.0f};
    LifeCurve alpha{1.0f};
    LifeCurve size{8.0f};

    // The most particles that can be alive at once.
    int capacity() const;
};

} // namespace platform::particlekit
