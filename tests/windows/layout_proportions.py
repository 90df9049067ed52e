"""Whether a dialog's layout (the UI driver's `layout`) keeps the proportions of another.

    layout_proportions.py BASE_LAYOUT LAYOUT

Each control's edges must lie at the same fraction of the dialog's client width and height
as in BASE_LAYOUT, within a pixel and a half of either layout's rounding, and controls whose
edges meet in BASE_LAYOUT must meet in LAYOUT. A combo box's bottom (its closed height
follows the font, not the layout) and an icon's size (its picture's) are left out. Prints
what differs and exits 1; exits 0 when nothing does.
"""
import sys


def read(path):
    with open(path, encoding="utf-8") as f:
        lines = [line.split() for line in f if line.strip()]
    client = tuple(int(v) for v in lines[0][1:3])
    controls = [(line[0], [int(v) for v in line[1:5]]) for line in lines[1:]]
    return client, controls


def compared_edges(cls):
    if cls == "ComboBox":
        return (0, 1, 2)
    if cls == "Icon":
        return (0, 1)
    return (0, 1, 2, 3)


def main(base_path, path):
    (bw, bh), base = read(base_path)
    (w, h), now = read(path)
    problems = []
    if [c for c, _ in base] != [c for c, _ in now]:
        print(f"the controls differ: {[c for c, _ in base]} at 100 %, {[c for c, _ in now]} here")
        return 1
    sizes = ((bw, w), (bh, h), (bw, w), (bh, h))
    names = ("left", "top", "right", "bottom")
    for i, ((cls, b), (_, n)) in enumerate(zip(base, now)):
        for e in compared_edges(cls):
            base_size, size = sizes[e]
            expected = b[e] * size / base_size
            slack = 1.5 * max(1.0, size / base_size)
            if abs(n[e] - expected) > slack:
                problems.append(f"control {i} ({cls}): {names[e]} at {n[e]} of {size}, "
                                f"not {expected:.1f} as {b[e]} of {base_size} at 100 %")
    for i, (_, b) in enumerate(base):
        for j, (_, c) in enumerate(base):
            if i != j and b[2] == c[0] and b[1] < c[3] and c[1] < b[3] and now[i][1][2] != now[j][1][0]:
                problems.append(f"controls {i} and {j} touch at 100 %, here {now[i][1][2]} and {now[j][1][0]}")
    if problems:
        print("\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
