// Error measure, scaling constant and the projected Adam fit.
#include "texel_fit.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Logistic curve in base 10. Eval 0 gives 0.5, and with k = 1 an eval of 400 gives 1 / 1.1 ≈
// 0.909.
double win_probability(double eval, double k) { return 1.0 / (1.0 + std::pow(10.0, -k * eval / 400.0)); }

// Each slice owns one Chunk, so worker threads never write to the same memory.
struct Chunk {
    std::vector<double> gradient = std::vector<double>(PARAM_COUNT, 0.0);
    double error = 0.0;
};

// Error and gradient of one slice of the range, summed (not averaged).
void accumulate(const FitRange& range, size_t begin, size_t end, const std::vector<double>& params, double k,
                Chunk& out) {
    // Chunks are reused across iterations, so they are reset here.
    std::fill(out.gradient.begin(), out.gradient.end(), 0.0);
    out.error = 0.0;
    const TuningSet& set = *range.set;
    // dp/d(eval) = p(1 - p) * ln10 * k / 400, and this is the constant factor of that derivative.
    const double slope = std::log(10.0) * k / 400.0;
    for (size_t i = begin; i < end; ++i) {
        const TrainingPosition& tp = set.positions[range.indices[i]];
        const Feature* f = set.features.data() + tp.first_feature;
        double mg = 0.0, eg = 0.0;
        for (uint32_t j = 0; j < tp.feature_count; ++j) {
            mg += f[j].count * params[f[j].entry];
            eg += f[j].count * params[ENTRY_COUNT + f[j].entry];
        }
        const double t = tp.phase;
        // Tapered total: phase t weights the middle-game sum and 1 - t the end-game sum. tp.rest
        // is added unchanged and has no gradient.
        const double total = tp.rest + mg * t + eg * (1.0 - t);
        const double scale = (total > 0 ? tp.scale_white : tp.scale_black) / 16.0;
        const double p = win_probability(total * scale, k);
        const double diff = p - tp.result;
        out.error += diff * diff;
        // Derivative of the squared error with respect to total. By the chain rule, each feature's
        // middle-game entry gets d * count * t and its end-game entry gets d * count * (1 - t).
        const double d = 2.0 * diff * p * (1.0 - p) * slope * scale;
        for (uint32_t j = 0; j < tp.feature_count; ++j) {
            out.gradient[f[j].entry] += d * f[j].count * t;
            out.gradient[ENTRY_COUNT + f[j].entry] += d * f[j].count * (1.0 - t);
        }
    }
}

}  // namespace

// Integer form of the evaluation: the tapered sum is truncated toward zero, rest is added, and the
// result is scaled by scale / 16 with integer division. Total 100 with scale_white 8 gives 50.
int32_t exact_eval(const TuningSet& set, const TrainingPosition& tp, const int32_t* params) {
    const Feature* f = set.features.data() + tp.first_feature;
    int32_t mg = 0, eg = 0;
    for (uint32_t j = 0; j < tp.feature_count; ++j) {
        mg += f[j].count * params[f[j].entry];
        eg += f[j].count * params[ENTRY_COUNT + f[j].entry];
    }
    const double t = tp.phase;
    const int32_t total = static_cast<int32_t>(mg * t + eg * (1.0 - t)) + tp.rest;
    if (total > 0) return total * tp.scale_white / 16;
    if (total < 0) return total * tp.scale_black / 16;
    return 0;
}

// Mean squared error between predicted win probability and result over the range. An empty range
// gives 0.
double exact_error(const FitRange& range, const int32_t* params, double k) {
    double sum = 0.0;
    for (uint32_t index : range.indices) {
        const TrainingPosition& tp = range.set->positions[index];
        const double diff = win_probability(exact_eval(*range.set, tp, params), k) - tp.result;
        sum += diff * diff;
    }
    return range.indices.empty() ? 0.0 : sum / range.indices.size();
}

// Golden-section search for k in 0.05..4. Each step keeps the side with the lower error and reuses
// one earlier value, so each of the 40 steps costs one exact_error. The interval shrinks by about
// 0.618 per step, to about 1.7e-8 at the end, which finds the minimum when the error has a single
// minimum there.
double fit_scaling_constant(const FitRange& range, const int32_t* params) {
    double lo = 0.05, hi = 4.0;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    double fa = exact_error(range, params, a), fb = exact_error(range, params, b);
    for (int i = 0; i < 40; ++i) {
        if (fa < fb) {
            hi = b, b = a, fb = fa;
            a = hi - ratio * (hi - lo);
            fa = exact_error(range, params, a);
        } else {
            lo = a, a = b, fa = fb;
            b = lo + ratio * (hi - lo);
            fb = exact_error(range, params, b);
        }
    }
    return (lo + hi) / 2.0;
}

void fit_tables(const FitRange& range, const FitSettings& settings, const std::vector<bool>& fixed,
                std::vector<double>& params, void (*progress)(int iteration, double error)) {
    // The range is cut into a fixed number of slices, summed in slice order, so the
    // result does not depend on the number of threads.
    constexpr int SLICES = 64;
    // Worker w handles slices w, w + threads, and so on. Beyond 64 threads, the extra threads
    // would have no slice.
    const int threads = std::clamp(settings.threads, 1, SLICES);
    const size_t n = range.indices.size();
    if (n == 0) return;
    std::vector<Chunk> chunks(SLICES);
    std::vector<double> m(PARAM_COUNT, 0.0), v(PARAM_COUNT, 0.0), gradient(PARAM_COUNT);
    const double beta1 = 0.9, beta2 = 0.999, epsilon = 1e-12;
    double power1 = 1.0, power2 = 1.0;
    for (int it = 1; it <= settings.iterations; ++it) {
        std::vector<std::thread> workers;
        for (int w = 0; w < threads; ++w) {
            workers.emplace_back([&, w] {
                for (int c = w; c < SLICES; c += threads)
                    accumulate(range, n * c / SLICES, n * (c + 1) / SLICES, params, settings.k, chunks[c]);
            });
        }
        // All workers must finish before the chunks are read. Each chunk is written only by the
        // worker that owns it.
        for (auto& w : workers) w.join();
        double error = 0.0;
        std::fill(gradient.begin(), gradient.end(), 0.0);
        for (const Chunk& c : chunks) {
            error += c.error;
            for (int i = 0; i < PARAM_COUNT; ++i) gradient[i] += c.gradient[i];
        }
        error /= static_cast<double>(n);
        // The step shrinks linearly to a tenth, so the end settles instead of jittering.
        const double rate = settings.learning_rate * (1.0 - 0.9 * (it - 1) / std::max(1, settings.iterations - 1));
        // power1 and power2 equal beta1^it and beta2^it and correct the bias of m and v, which
        // both start at 0.
        power1 *= beta1;
        power2 *= beta2;
        for (int i = 0; i < PARAM_COUNT; ++i) {
            // Fixed entries keep their value, and their m and v stay 0.
            if (fixed[i]) continue;
            // Mean gradient plus the derivative of the L2 penalty, 2 * l2 * param, which pulls
            // every entry toward 0.
            const double g = gradient[i] / static_cast<double>(n) + 2.0 * settings.l2 * params[i];
            m[i] = beta1 * m[i] + (1.0 - beta1) * g;
            v[i] = beta2 * v[i] + (1.0 - beta2) * g * g;
            const double step = rate * (m[i] / (1.0 - power1)) / (std::sqrt(v[i] / (1.0 - power2)) + epsilon);
            // Projection step: after each update the entry is clamped back into low..high.
            params[i] = std::clamp(params[i] - step, static_cast<double>(settings.low),
                                   static_cast<double>(settings.high));
        }
        // The reported error is the training mean before this iteration's update and does not
        // include the L2 term.
        if (progress) progress(it, error);
    }
}
