#!/usr/bin/env python3
# Writes the three obstacle templates (content/templates/Obstacle *.json): the
# gameplay objects (the trigger box, its callback and its motion) stay as
# they are, and each kind gets a look of its own built from primitives under
# the box, so that a player tells them apart at a glance:
#   Static    a red and white road barrier on two posts: it stands, go round it;
#   Hovering  a heavy steel crusher with a hazard band that rises and falls;
#   Swinging  a red sweeper with spikes on the sides it slides toward.
#   python3 tools/models/make_obstacles.py [CONTENT_DIR]
import json
import os
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
LAYER = 10


class Template:
    def __init__(self, name, box_at, box_size, motion):
        self.objects = [{"id": 1, "name": name, "layer": LAYER, "components": [{"type": "Obstacle"}]}]
        comps = [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 1, 1]}},
                 {"type": "ObstacleCollisionCallback"}]
        if motion:
            comps.append(motion)
        self.objects.append({"id": 2, "name": "Block", "parent": 1, "layer": LAYER, "position": box_at,
                             "scale": box_size, "components": comps})
        self.box = box_size
        self.next = 10

    def part(self, name, primitive, color, at, size, rotation=None):
        """A shape at a point and of a size in the box's space, undoing the box's own scale."""
        o = {"id": self.next, "name": name, "parent": 2,
             "position": [round(at[i] / self.box[i], 5) for i in range(3)],
             "scale": [round(size[i] / self.box[i], 5) for i in range(3)],
             "components": [{"type": "MeshRenderer", "fields": {"primitive": primitive, "color": color}}]}
        if rotation:
            o["rotation"] = rotation
        self.objects.append(o)
        self.next += 1

    def write(self, file):
        with open(os.path.join(CONTENT, "templates", file), "w") as f:
            json.dump({"objects": self.objects}, f, indent=1)
            f.write("\n")


def static_barrier():
    t = Template("Obstacle Static", [0, 0.5, 0], [2.4, 1, 0.8], None)
    # Box space: centre at the box's middle, 2.4 wide, 1 high, 0.8 deep.
    for side in (-1, 1):
        t.part("Post", "Cylinder", "#5A5F6E", [side * 1.05, 0.0, 0], [0.16, 0.5, 0.16])
        t.part("Foot", "Box", "#3A3D48", [side * 1.05, -0.45, 0], [0.3, 0.1, 0.7])
    # Two boards of red and white blocks, the top one bigger.
    for y, h in ((0.22, 0.34), (-0.2, 0.22)):
        n = 6
        w = 2.3 / n
        for i in range(n):
            color = "#E8322E" if i % 2 == 0 else "#FFFFFF"
            t.part("Board", "Box", color, [-1.15 + w * (i + 0.5), y, 0], [w, h, 0.12])
    # A warning light on each post.
    for side in (-1, 1):
        t.part("Lamp", "Sphere", "#FFB020", [side * 1.05, 0.56, 0], [0.2, 0.2, 0.2])
    t.write("Obstacle Static.json")


def hovering_crusher():
    motion = {"type": "HoverMotion", "fields": {"targetY": 2.6, "time": 0.9}}
    t = Template("Obstacle Hovering", [0, 0.9, 0], [2.4, 1, 0.8], motion)
    t.part("Body", "Box", "#5B6478", [0, 0.05, 0], [2.3, 0.9, 0.78])
    t.part("Top", "Box", "#7E889E", [0, 0.52, 0], [2.1, 0.12, 0.66])
    # A yellow and black hazard band round its middle.
    n = 8
    w = 2.32 / n
    for i in range(n):
        color = "#FFC61A" if i % 2 == 0 else "#1C1C22"
        t.part("Band", "Box", color, [-1.16 + w * (i + 0.5), 0.02, 0], [w, 0.26, 0.82])
    # Studs along its underside: the face that comes down.
    for i in range(5):
        t.part("Stud", "Sphere", "#C9CED8", [-0.92 + 0.46 * i, -0.42, 0], [0.3, 0.22, 0.3])
    # Handles on top it hangs by.
    for side in (-1, 1):
        t.part("Ring", "Cylinder", "#3A3D48", [side * 0.7, 0.66, 0], [0.14, 0.1, 0.14])
    t.write("Obstacle Hovering.json")


def swinging_sweeper():
    motion = {"type": "ObstacleBackForth", "fields": {"dist": 5, "time": 1.6, "delay": 0}}
    t = Template("Obstacle Swinging", [0, 0.8, 0], [1.2, 1.6, 0.6], motion)
    t.part("Body", "Capsule", "#D9342B", [0, 0.0, 0], [1.0, 0.8, 0.56])
    t.part("Belt", "Cylinder", "#FFFFFF", [0, 0.0, 0], [1.04, 0.05, 0.6])
    # Spikes on both sides it slides toward: boxes turned to diamonds.
    for side in (-1, 1):
        for y in (-0.45, 0.0, 0.45):
            t.part("Spike", "Box", "#E6E9EF", [side * 0.52, y, 0], [0.26, 0.26, 0.26], rotation=[0, 0, 45])
    # White arrows on its front, pointing both ways.
    for side in (-1, 1):
        for k, angle in ((0, 40), (1, -40)):
            t.part("Arrow", "Box", "#FFFFFF", [side * 0.2, 0.34 - 0.14 * k + 0.07, -0.3],
                   [0.22, 0.06, 0.04], rotation=[0, 0, angle * side])
    t.write("Obstacle Swinging.json")


static_barrier()
hovering_crusher()
swinging_sweeper()
print("make_obstacles: wrote the three obstacle templates")
