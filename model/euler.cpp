#include "model/euler.h"

#include <cmath>

namespace {

constexpr float Pi = 3.1415927f;
constexpr float HalfPi = 1.5707964f;
constexpr float TwoPi = 6.2831855f;
constexpr float GimbalLimit = 0.99999f;

float negatedIf(bool negate, float angle) { return negate ? -angle : angle; }

// The clamped arc cosine on a double argument, for the decomposition's intermediate values.
double clampedAcosPrecise(double v) {
    if (v > GimbalLimit) return 0.0;
    if (v < -GimbalLimit) return Pi;
    return std::acos(v);
}

// Rotation angles from the upper 3x3 part of a placement whose rows are already divided by the
// scale. Near gimbal lock c = sqrt(1 - f^2) is small and the other two angles divide by it, so the
// matrix elements, c and the quotients are kept in double: in float, a middle angle within a
// degree of a quarter turn loses several degrees.
void rotationFromMatrix(const double (&m)[3][3], int order, Vec3& r) {
    double f = 0.0;
    switch (order) {
        case OrderXYZ:
            f = -m[0][2];
            break;
        case OrderXZY:
            f = m[0][1];
            break;
        case OrderYXZ:
            f = m[1][2];
            break;
        case OrderYZX:
            f = -m[1][0];
            break;
        case OrderZXY:
            f = -m[2][1];
            break;
        default:
            f = m[2][0];
            break;
    }
    auto angle = [](double cosine, bool negate) {
        return negatedIf(negate, float(clampedAcosPrecise(cosine)));
    };
    if (f > GimbalLimit || f < -GimbalLimit) {
        // Gimbal lock: the first angle is fixed at 0, the middle one at a quarter turn.
        const float middle = negatedIf(f < 0, HalfPi);
        switch (order) {
            case OrderXYZ:
                r.set(0, middle, angle(m[1][1], -m[1][0] < 0));
                break;
            case OrderXZY:
                r.set(0, angle(m[2][2], m[2][0] < 0), middle);
                break;
            case OrderYXZ:
                r.set(middle, 0, angle(m[0][0], m[0][1] < 0));
                break;
            case OrderYZX:
                r.set(angle(m[2][2], -m[2][1] < 0), 0, middle);
                break;
            case OrderZXY:
                r.set(middle, angle(m[0][0], -m[0][2] < 0), 0);
                break;
            default:
                r.set(angle(m[1][1], m[1][2] < 0), middle, 0);
                break;
        }
        return;
    }
    const double c = std::sqrt(1.0 - f * f);
    const float middle = angle(c, f < 0);
    auto other = [c, &angle](double cosine, double sine) {
        return angle(cosine / c, sine / c < 0);
    };
    switch (order) {
        case OrderXYZ:
            r.set(other(m[2][2], m[1][2]), middle, other(m[0][0], m[0][1]));
            break;
        case OrderXZY:
            r.set(other(m[1][1], -m[2][1]), other(m[0][0], -m[0][2]), middle);
            break;
        case OrderYXZ:
            r.set(middle, other(m[2][2], -m[0][2]), other(m[1][1], -m[1][0]));
            break;
        case OrderYZX:
            r.set(other(m[1][1], m[1][2]), other(m[0][0], m[2][0]), middle);
            break;
        case OrderZXY:
            r.set(middle, other(m[2][2], m[2][0]), other(m[1][1], m[0][1]));
            break;
        default:
            r.set(other(m[2][2], -m[2][1]), middle, other(m[0][0], -m[1][0]));
            break;
    }
}

// One step of the quaternion-to-Euler peeling: which rotated axis is read, which component gives
// the arc cosine, which component decides the sign and in which direction, and which angle
// (0 x, 1 y, 2 z) the step finds.
struct PeelStep {
    int axis;
    int cosine;
    int sign;
    bool negateIfPositive;
    int angle;
};

constexpr PeelStep peelSteps[6][3] = {
    {{0, 0, 1, false, 2}, {0, 0, 2, true, 1}, {1, 1, 2, false, 0}},  // XYZ
    {{0, 0, 2, true, 1}, {0, 0, 1, false, 2}, {2, 2, 1, true, 0}},   // XZY
    {{1, 1, 0, true, 2}, {1, 1, 2, false, 0}, {0, 0, 2, true, 1}},   // YXZ
    {{1, 1, 2, false, 0}, {1, 1, 0, true, 2}, {2, 2, 0, false, 1}},  // YZX
    {{2, 2, 0, false, 1}, {2, 2, 1, true, 0}, {0, 0, 1, false, 2}},  // ZXY
    {{2, 2, 1, true, 0}, {2, 2, 0, false, 1}, {1, 1, 0, true, 2}},   // ZYX
};

float component(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

void setComponent(Vec3& v, int i, float value) { (i == 0 ? v.x : i == 1 ? v.y : v.z) = value; }

// Brings `value` within pi of `reference` by whole turns. Values too far away for single turns to
// matter in float precision are first brought near by a computed number of turns, so the loop
// always ends.
float unwrapNear(float value, float reference) {
    const float difference = value - reference;
    if (!std::isfinite(difference)) return value;
    if (std::fabs(difference) > 64 * TwoPi) {
        const double turns = std::floor((static_cast<double>(difference) + Pi) / TwoPi);
        value = static_cast<float>(value - turns * TwoPi);
    }
    for (int guard = 0; value - reference > Pi && guard < 128; ++guard) value -= TwoPi;
    for (int guard = 0; value - reference < -Pi && guard < 128; ++guard) value += TwoPi;
    return value;
}

}  // namespace

float clampedAcos(float v) {
    if (v > GimbalLimit) return 0.0f;
    if (v < -GimbalLimit) return Pi;
    return std::acos(v);
}

void decompose(const Mat4& m, int order, Vec3& position, Vec3& rotation, Vec3& scale) {
    position.set(m.m[3][0], m.m[3][1], m.m[3][2]);
    // Row i, with the translation cleared, is where the unit axis i goes (divided by w as a point
    // is); its length is the scale along that axis. Lengths and rows are kept in double.
    double rows[3][3];
    double lengths[3];
    for (int i = 0; i < 3; ++i) {
        const double w = double(m.m[i][3]) + m.m[3][3];
        const double divide = w > 0.0001 ? w : 1.0;
        double squares = 0;
        for (int j = 0; j < 3; ++j) {
            const double v = m.m[i][j] / divide;
            squares += v * v;
        }
        lengths[i] = std::sqrt(squares);
        // A vanishing axis is zeroed rather than divided by its near-zero length.
        const double d = lengths[i] > 0.00001 ? 1.0 / lengths[i] : 0.0;
        for (int j = 0; j < 3; ++j) rows[i][j] = m.m[i][j] * d;
    }
    scale.set(float(lengths[0]), float(lengths[1]), float(lengths[2]));
    if (order < OrderXYZ || order > OrderZYX) return;
    rotationFromMatrix(rows, order, rotation);
}

void toEuler(const Quat& q, int order, Vec3& angles) {
    if (order < OrderXYZ || order > OrderZYX) return;
    Vec3 axes[3] = {rotate(Vec3(1, 0, 0), q), rotate(Vec3(0, 1, 0), q), rotate(Vec3(0, 0, 1), q)};
    Vec3 result;
    for (int stepIndex = 0; stepIndex < 3; ++stepIndex) {
        const PeelStep& step = peelSteps[order][stepIndex];
        Vec3 s = axes[step.axis];
        if (stepIndex < 2) {
            // The first two steps read the axis projected onto the plane of two components.
            for (int i = 0; i < 3; ++i)
                if (i != step.cosine && i != step.sign) setComponent(s, i, 0.0f);
        }
        float angle = 0.0f;
        if (s.length() >= 0.00001f) {
            s.normalize();
            angle = clampedAcos(component(s, step.cosine));
            const float signValue = component(s, step.sign);
            if (step.negateIfPositive ? signValue > 0 : signValue < 0) angle = -angle;
        }
        setComponent(result, step.angle, angle);
        if (stepIndex < 2) {
            // Undo the rotation just found so the next step sees the remaining ones only.
            Quat undo(0, 0, 0, std::cos(-angle / 2));
            if (step.angle == 0)
                undo.x = std::sin(-angle / 2);
            else if (step.angle == 1)
                undo.y = std::sin(-angle / 2);
            else
                undo.z = std::sin(-angle / 2);
            for (Vec3& a : axes) a = rotate(a, undo);
        }
    }
    angles = result;
}

void Quat::toEuler(int order, Vec3& out) const { ::toEuler(*this, order, out); }

Vec3 convertEulerOrder(const Vec3& angles, int from, int to, const Vec3& reference) {
    Quat q;
    q.fromEuler(angles, from);
    Vec3 r;
    toEuler(q, to, r);
    r.x = unwrapNear(r.x, reference.x);
    r.y = unwrapNear(r.y, reference.y);
    r.z = unwrapNear(r.z, reference.z);
    return r;
}
