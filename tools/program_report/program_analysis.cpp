/*
 * Measures what an effect did to a test signal by comparing its output with the dry source.
 * measure is the entry point: it gives output and wet levels relative to the source, where the wet
 * part is the output minus a least-squares mix of the source channels. It also finds a decay time
 * from the output's envelope after the source ends, and echoes picked from an impulse response got
 * by FFT deconvolution against the source's mid. Finally it reports the wet part's spectral
 * centroid and stereo width. The FFT pads to a power of two, so that deconvolution is circular
 * over the padded length.
 */
#include "program_report/program_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <numbers>

namespace programs {

namespace {

using Spectrum = std::vector<std::complex<double>>;

// Gives the smallest power of two not below n. For example, 1000 gives 1024, and 0 gives 1.
std::size_t next_pow2(std::size_t n) {
    std::size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// In-place radix-2 transform; `inverse` also divides by the length. Products are written out
// in real arithmetic: the library's complex product checks for infinities on every call.
void fft(Spectrum& a, bool inverse) {
    // Applies the bit-reversal permutation, which needs n to be a power of two. For n=8, index 1
    // (001) swaps with 4 (100).
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Twiddles for k below n/2. The forward transform uses exp(-2πik/n) and the inverse uses the
    // positive sine.
    std::vector<double> cos_table(n / 2), sin_table(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle =
            2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        cos_table[k] = std::cos(angle);
        sin_table[k] = inverse ? std::sin(angle) : -std::sin(angle);
    }
    // std::complex<double> is laid out as a real and imaginary pair, so the array can be read as
    // interleaved doubles.
    auto* d = reinterpret_cast<double*>(a.data());
    // Each stage reads every stride-th twiddle, so one half-length table serves all lengths. For
    // example, n=8 and len=4 give stride 2, so k=0 and 1 use entries 0 and 2.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t half = len / 2, stride = n / len;
        for (std::size_t i = 0; i < n; i += len)
            for (std::size_t k = 0; k < half; ++k) {
                const double wr = cos_table[k * stride], wi = sin_table[k * stride];
                double* u = d + 2 * (i + k);
                double* v = d + 2 * (i + k + half);
                const double vr = v[0] * wr - v[1] * wi, vi = v[0] * wi + v[1] * wr;
                v[0] = u[0] - vr;
                v[1] = u[1] - vi;
                u[0] += vr;
                u[1] += vi;
            }
    }
    if (inverse)
        for (auto& x : a)
            x /= static_cast<double>(n);
}

// Pads the signal with zeros, or truncates it, to n points.
Spectrum spectrum(const std::vector<float>& x, std::size_t n) {
    Spectrum a(n);
    for (std::size_t i = 0; i < x.size() && i < n; ++i)
        a[i] = x[i];
    fft(a, false);
    return a;
}

double dot(const std::vector<float>& a, const std::vector<float>& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += static_cast<double>(a[i]) * b[i];
    return s;
}

std::vector<float> mid(const Stereo& s) {
    std::vector<float> m(s.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = 0.5f * (s.left[i] + s.right[i]);
    return m;
}

// Solves the 2x2 normal equations by Cramer's rule for a and b that best fit y as a·left +
// b·right, with no delay, and returns what is left. det equals ll·rr·(1 − correlation²), so the
// test fails for nearly identical or silent channels.
std::vector<float> residual(const std::vector<float>& y, const Stereo& x) {
    const double ll = dot(x.left, x.left), rr = dot(x.right, x.right), lr = dot(x.left, x.right);
    const double yl = dot(y, x.left), yr = dot(y, x.right);
    const double det = ll * rr - lr * lr;
    std::vector<float> out(y);
    if (det > 1e-9 * ll * rr) {
        const double a = (yl * rr - yr * lr) / det, b = (yr * ll - yl * lr) / det;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] -= static_cast<float>(a * x.left[i] + b * x.right[i]);
        return out;
    }
    // The channels are one signal (a centred source): fit the mid alone.
    const std::vector<float> m = mid(x);
    const double mm = dot(m, m);
    // For a silent source, y is returned whole.
    if (mm <= 0.0) return out;
    const double a = dot(y, m) / mm;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] -= static_cast<float>(a * m[i]);
    return out;
}

// For each index, the largest value within `half` samples either side.
std::vector<double> window_max(const std::vector<double>& v, std::size_t half) {
    std::vector<double> out(v.size());
    std::deque<std::size_t> q;
    std::size_t next = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::size_t hi = std::min(v.size() - 1, i + half);
        for (; next <= hi; ++next) {
            while (!q.empty() && v[q.back()] <= v[next])
                q.pop_back();
            q.push_back(next);
        }
        while (q.front() + half < i)
            q.pop_front();
        out[i] = v[q.front()];
    }
    return out;
}

} // namespace

// Gives the RMS over both channels together, or 0 for empty input.
double rms(const Stereo& s) {
    if (s.size() == 0) return 0.0;
    return std::sqrt((dot(s.left, s.left) + dot(s.right, s.right)) / (2.0 * s.size()));
}

Stereo wet_part(const Stereo& output, const Stereo& source) {
    return {residual(output.left, source), residual(output.right, source)};
}

// Computes the cross-spectrum Y·conj(M) divided by |M|² + floor, with the floor set at a
// thousandth of the source's mean bin power. The inverse transform is cut to the output's length.
Stereo impulse_response(const Stereo& output, const Stereo& source) {
    const std::size_t n = next_pow2(output.size());
    const Spectrum m = spectrum(mid(source), n);
    double mean_power = 0.0;
    for (const auto& x : m)
        mean_power += std::norm(x);
    mean_power /= static_cast<double>(n);
    // Regularized division: bands the source hardly excites are left out, not blown up.
    const double floor = 1e-3 * mean_power;
    Stereo h;
    for (auto [y, dest] : {std::pair{&output.left, &h.left}, std::pair{&output.right, &h.right}}) {
        Spectrum s = spectrum(*y, n);
        for (std::size_t k = 0; k < n; ++k) {
            const double re = s[k].real() * m[k].real() + s[k].imag() * m[k].imag(),
                         im = s[k].imag() * m[k].real() - s[k].real() * m[k].imag();
            s[k] = {re / (std::norm(m[k]) + floor), im / (std::norm(m[k]) + floor)};
        }
        fft(s, true);
        dest->resize(output.size());
        for (std::size_t i = 0; i < output.size(); ++i)
            (*dest)[i] = static_cast<float>(s[i].real());
    }
    return h;
}

// Each sample's energy is summed over ±half samples. At 44100 Hz half is 22, which gives a
// 45-sample (about 1 ms) window, and the prefix sums cl and cr give each window in constant time.
std::vector<Echo> find_echoes(const Stereo& response, double rate, int count, double min_lag,
                              double range_db) {
    const std::size_t n = response.size();
    const auto half = static_cast<std::size_t>(std::max(1.0, 0.0005 * rate));
    std::vector<double> el(n), er(n), energy(n);
    // Energies summed over a millisecond, so a peak spread over a few samples counts whole.
    double sl = 0.0, sr = 0.0;
    std::vector<double> cl(n + 1, 0.0), cr(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        sl += static_cast<double>(response.left[i]) * response.left[i];
        sr += static_cast<double>(response.right[i]) * response.right[i];
        cl[i + 1] = sl;
        cr[i + 1] = sr;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i >= half ? i - half : 0, hi = std::min(n, i + half + 1);
        el[i] = cl[hi] - cl[lo];
        er[i] = cr[hi] - cr[lo];
        energy[i] = el[i] + er[i];
    }
    std::vector<Echo> echoes;
    if (n == 0) return echoes;
    const double strongest = *std::max_element(energy.begin(), energy.end());
    if (strongest <= 0.0) return echoes;
    // For example, a 40 dB range keeps peaks above 1e-4 of the strongest windowed energy.
    const double threshold = strongest * std::pow(10.0, -range_db / 10.0);
    // At 44100 Hz the spacing is 330 samples. A peak must be the maximum within ±7.5 ms, and after
    // each pick the scan jumps past that span, so echoes come out more than 7.5 ms apart.
    const auto apart = static_cast<std::size_t>(0.0075 * rate);
    const std::vector<double> local = window_max(energy, apart);
    const auto first = static_cast<std::size_t>(std::ceil(min_lag * rate));
    for (std::size_t i = first; i < n && static_cast<int>(echoes.size()) < count; ++i) {
        if (energy[i] < threshold || energy[i] < local[i]) continue;
        // A plateau gives one echo, at its start.
        if (i > 0 && energy[i - 1] == energy[i]) continue;
        // The summed energy is flat around a lone sample: the echo's time is its loudest one.
        std::size_t at = i >= half ? i - half : 0;
        // Picks the sample with the largest energy of its own within ±half of the peak; ties keep
        // the earliest.
        for (std::size_t j = at; j < std::min(n, i + half + 1); ++j)
            if (cl[j + 1] - cl[j] + cr[j + 1] - cr[j] > cl[at + 1] - cl[at] + cr[at + 1] - cr[at])
                at = j;
        // Records the time in seconds, the level in dB below the strongest, and (R − L)/(R + L) of
        // the windowed energies, which runs from −1 (all left) to +1 (all right).
        echoes.push_back({static_cast<double>(at) / rate, 10.0 * std::log10(energy[at] / strongest),
                          (er[at] - el[at]) / (er[at] + el[at])});
        i += apart;
    }
    return echoes;
}

// Sums bins 1 through n/2, leaving out DC. Bin k stands for k·rate/n Hz, and its power is summed
// over both channels.
double spectral_centroid(const Stereo& s, double rate) {
    const std::size_t n = next_pow2(s.size());
    if (n < 2) return 0.0;
    const Spectrum l = spectrum(s.left, n), r = spectrum(s.right, n);
    double weighted = 0.0, total = 0.0;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        const double p = std::norm(l[k]) + std::norm(r[k]);
        weighted += p * static_cast<double>(k) * rate / static_cast<double>(n);
        total += p;
    }
    return total > 0.0 ? weighted / total : 0.0;
}

// Gives the side share of total energy: 0 when both channels are equal, 1 when they are opposite,
// and about 0.5 for uncorrelated channels at equal level.
double stereo_width(const Stereo& s) {
    double m = 0.0, d = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double a = s.left[i], b = s.right[i];
        m += (a + b) * (a + b);
        d += (a - b) * (a - b);
    }
    return m + d > 0.0 ? d / (m + d) : 0.0;
}

// Builds energy over 20 ms windows (882 samples at 44100 Hz), starting at the window at or after
// `from`. Returns -1 when nothing of the render lies past that point.
double decay_time(const Stereo& s, double rate, double from, bool& extrapolated,
                  double longest_gap) {
    extrapolated = false;
    const auto window = static_cast<std::size_t>(0.02 * rate);
    const std::size_t windows = s.size() / window;
    const auto start = static_cast<std::size_t>(std::ceil(from * rate / window));
    if (start >= windows) return -1.0;
    std::vector<double> env(windows);
    for (std::size_t w = 0; w < windows; ++w)
        for (std::size_t i = w * window; i < (w + 1) * window; ++i)
            env[w] += static_cast<double>(s.left[i]) * s.left[i] +
                      static_cast<double>(s.right[i]) * s.right[i];
    // The loudest of what is still to come, known only where the render goes on for a whole
    // gap between echoes beyond it.
    const auto ahead = static_cast<std::size_t>(std::ceil(longest_gap * rate / window));
    // The backward running maximum makes each window hold the loudest of itself and all later
    // windows, so a later echo keeps the envelope up. Only windows one longest gap or more before
    // the end are trusted.
    if (start + ahead >= windows) return -1.0;
    const std::size_t known = windows - ahead;
    for (std::size_t w = windows - 1; w-- > 0;)
        env[w] = std::max(env[w], env[w + 1]);
    // The threshold is 1e-6 of the energy reference, which is 60 dB down. For example, with from =
    // 1.0 s at 44100 Hz the start is window 50. If window 150 is the first one 60 dB down, the
    // result is 3.0 − 1.0 = 2.0 s.
    const double ref = env[start];
    if (ref <= 0.0) return -1.0;
    const auto seconds = [&](std::size_t w) { return static_cast<double>(w * window) / rate; };
    for (std::size_t w = start; w < known; ++w)
        if (env[w] <= ref * 1e-6) return seconds(w) - from;
    // Not down by 60 dB before the end: a straight line through the decline in dB.
    double st = 0.0, sd = 0.0, stt = 0.0, std_ = 0.0;
    const double k = static_cast<double>(known - start);
    for (std::size_t w = start; w < known; ++w) {
        const double t = seconds(w), d = 10.0 * std::log10(env[w] / ref);
        st += t;
        sd += d;
        stt += t * t;
        std_ += t * d;
    }
    const double slope = (k * std_ - st * sd) / (k * stt - st * st);
    // Slower than 60 dB a minute is no decay a listener would wait for.
    if (!(slope < -1.0)) return -1.0;
    const double intercept = (sd - slope * st) / k;
    extrapolated = true;
    // Solves the line for −60 dB. For example, slope −20 dB/s with intercept +20 dB reaches −60 dB
    // at 4 s, which gives 3 s after a 1 s start.
    return (-60.0 - intercept) / slope - from;
}

// Gives the time just after the last sample in which either channel exceeds 1e-3 of the peak. An
// all-zero source gives 0.
double source_end(const Stereo& source, double rate) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < source.size(); ++i)
        peak = std::max({peak, std::fabs(source.left[i]), std::fabs(source.right[i])});
    for (std::size_t i = source.size(); i-- > 0;)
        if (std::max(std::fabs(source.left[i]), std::fabs(source.right[i])) > 1e-3f * peak)
            return static_cast<double>(i + 1) / rate;
    return 0.0;
}

// Levels are in dB relative to the source's RMS, and the 1e-12 floor keeps a silent output out of
// log10(0). Echoes are searched from 5 ms on.
Measures measure(const Stereo& output, const Stereo& source, double rate, int echo_count,
                 double echo_range_db) {
    Measures m{};
    const double dry = rms(source);
    const Stereo wet = wet_part(output, source);
    m.output_db = 20.0 * std::log10(std::max(rms(output), 1e-12) / dry);
    m.wet_db = 20.0 * std::log10(std::max(rms(wet), 1e-12) / dry);
    m.decay_seconds =
        decay_time(output, rate, source_end(source, rate), m.decay_extrapolated, LongestGap);
    m.echoes =
        find_echoes(impulse_response(output, source), rate, echo_count, 0.005, echo_range_db);
    m.wet_centroid_hz = spectral_centroid(wet, rate);
    m.wet_width = stereo_width(wet);
    return m;
}

} // namespace programs
