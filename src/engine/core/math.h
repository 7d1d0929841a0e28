/*
 * Does component-wise float arithmetic on 2D and 3D vectors, holds a colour and clamps floats. The
 * operators return new values, apart from the compound ones, which change their left side. Angles
 * come in as degrees and become radians just before the trigonometry.
 */
#pragma once
// Small value types shared by every layer: 2D/3D vectors and colours.
#include <cmath>

namespace wl {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        float l = length();
        // A vector no longer than 1e-5 gives the zero vector, which avoids a division by zero, so
        // callers can't count on a result of length 1.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
    // Rotates counter-clockwise by `deg` degrees.
    Vec2 rotated(float deg) const {
        if (deg == 0) return *this;  // most parents (level roots, figures) are not turned: no trigonometry
        float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
        // Turning (1, 0) by 90 degrees gives c = 0 and s = 1 up to rounding, hence about (0, 1).
        return {c * x - s * y, s * x + c * y};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 converts by itself, with z 0, where a Vec3 is expected.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// NaN fails both comparisons and comes back unchanged.
inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace wl
