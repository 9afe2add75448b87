/*
 * Splits a grey mask into numbered subjects, with all the work done in the constructor. It
 * flood-fills the strong pixels into cores, ranks the cores by area, grows the large ones outwards
 * through the soft pixels, and measures the result. The accessors only look up what the
 * constructor stored: one label per pixel, and boxes and areas kept at subject number minus one.
 */
#include "Platform/Vision/ForegroundInstances.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int kNeighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

struct Component {
    int firstSeen = 0;
    // Core pixels only, so the soft edge has no say in the ranking or in the 1 % cut.
    qint64 area = 0;
};

} // namespace

ForegroundInstances::ForegroundInstances(const QImage &source)
{
    const QImage mask = source.format() == QImage::Format_Grayscale8
                            ? source
                            : source.convertToFormat(QImage::Format_Grayscale8);
    // Set before the early return: a mask without pixels still reports its size, and has no
    // subjects.
    m_size = mask.size();
    const int width = mask.width();
    const int height = mask.height();
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels == 0)
        return;
    const auto value = [&](int x, int y) { return int(mask.constScanLine(y)[x]); };

    // Cores: flood-fill every area of strong foreground and measure it.
    std::vector<int> core(pixels, -1);
    std::vector<Component> components;
    std::vector<int> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            if (core[at] >= 0 || value(x, y) < kCoreLevel)
                continue;
            // Ids are handed out in scan order, which is what the stable sort below falls back on
            // for equal areas.
            const int id = int(components.size());
            components.push_back({id, 0});
            // Marked when pushed, not when popped, so that a pixel enters the stack once and is
            // counted once.
            core[at] = id;
            stack.assign(1, int(at));
            while (!stack.empty()) {
                const int here = stack.back();
                stack.pop_back();
                ++components[id].area;
                const int hx = here % width;
                const int hy = here / width;
                for (const auto &step : kNeighbours) {
                    const int nx = hx + step[0];
                    const int ny = hy + step[1];
                    // Checked before the index is formed: in a flat array, x = -1 would land on
                    // the last pixel of the row above.
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const size_t next = size_t(ny) * width + nx;
                    if (core[next] < 0 && value(nx, ny) >= kCoreLevel) {
                        core[next] = id;
                        stack.push_back(int(next));
                    }
                }
            }
        }
    }

    // Subjects: the cores large enough, largest first; a stable sort keeps the scan order for ties.
    std::vector<int> order(components.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return components[a].area > components[b].area; });
    // Indexed by core id; 0 stays for the cores that are too small.
    std::vector<uint8_t> subjectOf(components.size(), 0);
    int subjects = 0;
    for (const int id : order) {
        // Compared in whole pixels so that exactly 1 % counts.
        if (double(components[id].area) * 100.0 < double(pixels))
            break;
        // Cores share no pixel and each holds at least 1 % of them, so the number ends at 100 at
        // the latest and fits a byte.
        subjectOf[id] = uint8_t(++subjects);
    }

    // Edges: grow every subject outwards through the soft mask, breadth first, so each edge pixel goes to
    // the subject that reaches it first.
    m_labels.assign(pixels, 0);
    std::vector<int> frontier;
    for (size_t at = 0; at < pixels; ++at) {
        if (core[at] >= 0 && subjectOf[core[at]] != 0) {
            m_labels[at] = subjectOf[core[at]];
            frontier.push_back(int(at));
        }
    }
    // The list is its own queue: it grows while `head` walks it, so everything one step from a
    // core is handled before anything two steps away. Access is by index because push_back may
    // move the storage.
    for (size_t head = 0; head < frontier.size(); ++head) {
        const int here = frontier[head];
        const int hx = here % width;
        const int hy = here / width;
        for (const auto &step : kNeighbours) {
            const int nx = hx + step[0];
            const int ny = hy + step[1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                continue;
            const size_t next = size_t(ny) * width + nx;
            // A label of 0 also covers cores that were too small, so a subject that reaches such a
            // speck through the soft mask absorbs it.
            if (m_labels[next] == 0 && value(nx, ny) >= kEdgeLevel) {
                m_labels[next] = m_labels[here];
                frontier.push_back(int(next));
            }
        }
    }

    // Starts inside out, so the first pixel of a subject sets all four sides.
    std::vector<int> left(size_t(subjects), width), top(size_t(subjects), height), right(size_t(subjects), -1),
        bottom(size_t(subjects), -1);
    m_areas.assign(size_t(subjects), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int label = m_labels[size_t(y) * width + x];
            if (label == 0)
                continue;
            const size_t i = size_t(label - 1);
            left[i] = std::min(left[i], x);
            right[i] = std::max(right[i], x);
            top[i] = std::min(top[i], y);
            bottom[i] = std::max(bottom[i], y);
            // Counts the edge too, so these areas need not fall with rising numbers: the numbering
            // came from the cores alone.
            ++m_areas[i];
        }
    }
    // QRect takes both corners as inside: left 3 and right 7 make a width of 5.
    for (size_t i = 0; i < size_t(subjects); ++i)
        m_bounds.push_back(QRect(QPoint(left[i], top[i]), QPoint(right[i], bottom[i])));
}

QList<int> ForegroundInstances::indices() const
{
    QList<int> all(count());
    std::iota(all.begin(), all.end(), 1);
    return all;
}

int ForegroundInstances::subjectAt(int x, int y) const
{
    // Also turns away every position when the picture is empty and there are no labels to read.
    if (x < 0 || y < 0 || x >= m_size.width() || y >= m_size.height())
        return 0;
    return m_labels[size_t(y) * m_size.width() + x];
}

QRect ForegroundInstances::bounds(int index) const
{
    return index >= 1 && index <= count() ? m_bounds[index - 1] : QRect();
}

qint64 ForegroundInstances::area(int index) const
{
    return index >= 1 && index <= count() ? m_areas[index - 1] : 0;
}
