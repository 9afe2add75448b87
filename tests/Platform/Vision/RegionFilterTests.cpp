#include "Platform/Vision/RegionFilter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Sharp detail in every channel: stripes of several widths, a checkerboard and a diagonal gradient.
QImage detailed(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int red = (x / 3) % 2 ? 240 : 15;
            const int green = ((x / 8) + (y / 8)) % 2 ? 220 : 30;
            const int blue = (x * 2 + y * 3) % 256;
            image.setPixel(x, y, qRgba(red, green, blue, 255));
        }
    }
    return image;
}

/// A Gaussian blur of one channel of `region` computed the plain way, in doubles: separable, its kernel
/// cut at three deviations, edge pixels of the region repeated outwards.
std::vector<double> plainBlur(const QImage &image, const QRect &region, double sigma, int channel)
{
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> kernel(size_t(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i)
        sum += kernel[size_t(i + reach)] = std::exp(-i * i / (2 * sigma * sigma));
    for (double &k : kernel)
        k /= sum;
    const int w = region.width();
    const int h = region.height();
    const auto value = [&](int x, int y) {
        const QRgb p = image.pixel(region.x() + std::clamp(x, 0, w - 1), region.y() + std::clamp(y, 0, h - 1));
        return double(channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p));
    };
    std::vector<double> rows(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -reach; i <= reach; ++i)
                v += kernel[size_t(i + reach)] * value(x + i, y);
            rows[size_t(y) * w + x] = v;
        }
    std::vector<double> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double v = 0;
            for (int i = -reach; i <= reach; ++i)
                v += kernel[size_t(i + reach)] * rows[size_t(std::clamp(y + i, 0, h - 1)) * w + x];
            out[size_t(y) * w + x] = v;
        }
    return out;
}

class RegionFilterGaussian : public ::testing::TestWithParam<double> {};

// Wide blurs are filtered at a reduced scale: they must still match a plain Gaussian of the same deviation
// to within a level or two, and leave every pixel outside the region alone.
TEST_P(RegionFilterGaussian, matchesAPlainGaussianOfTheSameDeviation)
{
    const double sigma = GetParam();
    const QImage before = detailed(QSize(200, 150));
    const QRect region(30, 20, 150, 110);
    QImage after = before;
    RegionFilter::gaussianBlur(after, region, sigma);
    ASSERT_EQ(after.size(), before.size());

    for (int channel = 0; channel < 3; ++channel) {
        const std::vector<double> expected = plainBlur(before, region, sigma, channel);
        double total = 0;
        double worst = 0;
        for (int y = 0; y < region.height(); ++y) {
            for (int x = 0; x < region.width(); ++x) {
                const QRgb p = after.pixel(region.x() + x, region.y() + y);
                const int got = channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
                const double difference = std::abs(got - expected[size_t(y) * region.width() + x]);
                total += difference;
                worst = std::max(worst, difference);
            }
        }
        EXPECT_LT(total / (region.width() * region.height()), 1.5) << "channel " << channel;
        EXPECT_LT(worst, 3.0) << "channel " << channel;
    }
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!region.contains(x, y)) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Deviations, RegionFilterGaussian, ::testing::Values(3.0, 9.0, 20.0, 45.0));

} // namespace
