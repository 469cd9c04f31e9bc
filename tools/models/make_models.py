# Writes the game's character model (content/models/person.glb): every part
# of the person as a mesh of its own, named after the joint that carries it,
# in that joint's space, with two shape keys (0 "Bulge": the body grows
# rounder with the character; 1 "Angry": brows and mouth of a cross face).
#
#   tools/models/regenerate.sh            (installs Blender, then runs this)
#   blender -b --factory-startup --python tools/models/make_models.py -- OUT.glb
#
# Conventions the game's loader relies on:
# - mesh "Part" or "Part.Variant" (a body build, a hair style or a hat);
# - materials whose name starts with "Tint" take the colour the character
#   gives that part, multiplied by the material's own colour; every other
#   material keeps its own colour (eyes, mouth, soles);
# - the geometry is written here in the game's frame (x the character's
#   right, y up, z forward, the joint at the origin) and turned into
#   Blender's frame on the way in, so the exporter's +Y-up glTF comes out
#   facing +z.
import math
import os
import sys

import bmesh
import bpy
from mathutils import Vector

OUT = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "content/models/person.glb"


def to_blender(p):
    # game (x right, y up, z forward) -> Blender (model faces -Y, right hand at -X, Z up)
    return Vector((-p[0], -p[2], p[1]))


MATERIALS = {}
# While true, the parts are built as their far versions ("Part@far"): half the
# segments and rings, and a face of two eyes and nothing finer.
FAR = False


def material(name, rgb):
    if name in MATERIALS:
        return MATERIALS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes.get("Principled BSDF")
    bsdf.inputs["Base Color"].default_value = (rgb[0], rgb[1], rgb[2], 1.0)
    bsdf.inputs["Roughness"].default_value = 0.8
    MATERIALS[name] = m
    return m


def tint(shade=1.0):
    return material("Tint" if shade == 1.0 else "Tint%.2f" % shade, (shade, shade, shade))


class Part:
    """Collects triangles in the game's frame, with a bulge and an angry offset per vertex."""

    def __init__(self, name):
        self.name = name + ("@far" if FAR else "")
        self.verts = []  # (position, bulge offset, angry offset)
        self.faces = []  # (indices, material)

    def add_vertex(self, p, bulge=(0, 0, 0), angry=(0, 0, 0)):
        self.verts.append((tuple(p), tuple(bulge), tuple(angry)))
        return len(self.verts) - 1

    def add_face(self, idx, mat):
        self.faces.append((tuple(idx), mat))

    def build(self):
        mesh = bpy.data.meshes.new(self.name)
        bm = bmesh.new()
        bverts = [bm.verts.new(to_blender(v[0])) for v in self.verts]
        mats = []
        for idx, mat in self.faces:
            if mat not in mats:
                mats.append(mat)
            # Mirroring x turns the winding round: reverse it to keep faces outward.
            f = bm.faces.new([bverts[i] for i in reversed(idx)])
            f.material_index = mats.index(mat)
            f.smooth = True
        bm.to_mesh(mesh)
        bm.free()
        for m in mats:
            mesh.materials.append(m)
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.collection.objects.link(obj)
        obj.shape_key_add(name="Basis")
        for key, slot in (("Bulge", 1), ("Angry", 2)):
            sk = obj.shape_key_add(name=key)
            for i, v in enumerate(self.verts):
                sk.data[i].co = to_blender(tuple(v[0][k] + v[slot][k] for k in range(3)))
        return obj


def blob(part, centre, radii, mat, seg=12, rings=8, bulge=0.0, fwd_bulge=0.0, squash=None, cut_below=None,
         angry=None, taper=None, own_bulge=False):
    """An ellipsoid; squash(y01) scales its cross-section, taper scales x/z by height; cut_below drops the
    rings under a height (an open bottom hidden inside another part); own_bulge grows it about its own
    centre rather than about the joint."""
    cx, cy, cz = centre
    rx, ry, rz = radii
    if FAR:
        seg, rings = max(5, seg // 2), max(3, rings // 2)
    ring_idx = []
    for r in range(rings + 1):
        t = -math.pi / 2 + math.pi * r / rings
        y = math.sin(t)
        rad = math.cos(t)
        if r in (0, rings):
            rad = 0.0
        if cut_below is not None and cy + ry * y < cut_below and r != rings:
            continue
        s = 1.0
        if squash:
            s = squash((y + 1) * 0.5)
        row = []
        count = 1 if rad == 0.0 else seg
        for k in range(count):
            a = 2 * math.pi * k / seg
            x = cx + rx * rad * s * math.cos(a)
            z = cz + rz * rad * s * math.sin(a)
            py = cy + ry * y
            bx_, bz_ = (x - cx, z - cz) if own_bulge else (x, z)
            bx = (bx_ * bulge, 0.0, bz_ * bulge + (max(bz_, 0) * fwd_bulge))
            ang = angry((x, py, z)) if angry else (0, 0, 0)
            row.append(part.add_vertex((x, py, z), bx, ang))
        ring_idx.append(row)
    for a, b in zip(ring_idx, ring_idx[1:]):
        if len(a) == 1 and len(b) == 1:
            continue
        if len(a) == 1:
            for k in range(seg):
                part.add_face((a[0], b[(k + 1) % seg], b[k]), mat)
        elif len(b) == 1:
            for k in range(seg):
                part.add_face((a[k], a[(k + 1) % seg], b[0]), mat)
        else:
            for k in range(seg):
                part.add_face((a[k], a[(k + 1) % seg], b[(k + 1) % seg], b[k]), mat)


def lathe(part, profile, mat, seg=10, bulge=0.0, fwd_bulge=0.0, depth=1.0, close_ends=True, offset=(0, 0, 0)):
    """A surface of revolution along y: profile is (y, radius) bottom to top; depth squashes z."""
    ox, oy, oz = offset
    if FAR:
        seg = max(5, seg // 2)
    rows = []
    for i, (y, r) in enumerate(profile):
        row = []
        if r <= 0.0:
            row.append(part.add_vertex((ox, oy + y, oz)))
        else:
            for k in range(seg):
                a = 2 * math.pi * k / seg
                x = r * math.cos(a)
                z = r * depth * math.sin(a)
                row.append(part.add_vertex((ox + x, oy + y, oz + z), (x * bulge, 0.0, z * bulge + max(z, 0) * fwd_bulge)))
        rows.append(row)
    for a, b in zip(rows, rows[1:]):
        if len(a) == 1:
            for k in range(seg):
                part.add_face((a[0], b[(k + 1) % seg], b[k]), mat)
        elif len(b) == 1:
            for k in range(seg):
                part.add_face((a[k], a[(k + 1) % seg], b[0]), mat)
        else:
            for k in range(seg):
                part.add_face((a[k], a[(k + 1) % seg], b[(k + 1) % seg], b[k]), mat)


# The radius of each joint, for a build's arm or leg thickness of 1: both parts that meet there use it.
SHOULDER_R, ELBOW_R, WRIST_R = 0.064, 0.05, 0.039
HIP_R, KNEE_R, ANKLE_R = 0.09, 0.068, 0.05
# The joints' distances, as the rig in src/gameplay/character/Humanoid.cpp places them.
UPPER_ARM, LOWER_ARM, UPPER_LEG, LOWER_LEG = 0.29, 0.27, 0.43, 0.42
ARM_AT = 0.26  # the shoulder joint's distance from the chest's middle
# How much rounder the limbs grow with the body bulge shape: the same for every limb part and the
# shoulder caps, so the parts that meet at a joint stay the same size there as they grow.
LIMB_BULGE = 0.55


# --- the parts -------------------------------------------------------------

BUILDS = {
    # name: (shoulder half width, belly radius, arm thickness, leg thickness)
    "": (0.2, 0.16, 1.0, 1.0),
    "Heavy": (0.21, 0.2, 1.1, 1.12),
    "Strong": (0.3, 0.165, 1.55, 1.3),
}


def pelvis(build):
    _, belly, _, leg = BUILDS[build]
    p = Part("Hips" + ("." + build if build else ""))
    blob(p, (0, -0.02, 0), (belly * 1.05 * leg, 0.12, belly * 0.82 * leg), tint(), seg=12, rings=7, bulge=0.35)
    return p


def belly(build):
    _, belly, _, _ = BUILDS[build]
    p = Part("Spine" + ("." + build if build else ""))
    prof = [(-0.04, belly * 0.95), (0.04, belly), (0.12, belly * 1.0), (0.2, belly * 0.95), (0.26, belly * 0.9)]
    lathe(p, prof, tint(), seg=12, bulge=0.55, fwd_bulge=0.6, depth=0.78)
    # caps hidden in the pelvis and chest: close them so no hole ever shows
    return p


def chest(build):
    shoulder, belly, arm, _ = BUILDS[build]
    p = Part("Chest" + ("." + build if build else ""))
    # a rounded torso: wider at the shoulders, narrowing to the waist
    def squash(h):
        return 0.78 + 0.3 * math.sin(min(h * 1.25, 1.0) * math.pi / 2)

    blob(p, (0, 0.16, 0), (shoulder * 1.02, 0.19, 0.145 * (1.3 if build == "Strong" else 1.0)), tint(), seg=14,
         rings=9, bulge=0.3, fwd_bulge=0.3, squash=squash)
    if build == "Strong":
        # a chest that pushes the shirt out in front, and a broad back
        depth = 0.145 * 1.3
        for side in (-1, 1):
            blob(p, (side * 0.1, 0.2, depth * 0.62), (0.11, 0.075, 0.07), tint(), seg=10, rings=6, bulge=0.3,
                 own_bulge=True)
        blob(p, (0, 0.19, -depth * 0.35), (shoulder * 0.85, 0.15, 0.1), tint(), seg=12, rings=7, bulge=0.3,
             own_bulge=True)
    # shoulders: a cap over the upper arm's joint sphere, centred where the arm turns, so a raised arm
    # stays joined to the body
    for side in (-1, 1):
        blob(p, (side * ARM_AT, 0.25, 0), (SHOULDER_R * 1.12 * arm, SHOULDER_R * 1.08 * arm, SHOULDER_R * 1.1 * arm),
             tint(), seg=10, rings=6, bulge=LIMB_BULGE, own_bulge=True)
    return p


# How much thicker a build's neck is: a strong one sits in its shoulders like a bull's.
NECKS = {"": 1.0, "Heavy": 1.15, "Strong": 1.45}


def neck(build):
    k = NECKS[build]
    p = Part("Neck" + ("." + build if build else ""))
    lathe(p, [(-0.03, 0.052 * k), (0.05, 0.05 * k), (0.1, 0.052 * min(k, 1.2))], tint(), seg=8, bulge=0.4)
    return p


HEAD_R = 0.165
HEAD_C = (0.0, 0.115, 0.0)


def head():
    p = Part("Head")
    # slightly taller than wide, jaw narrower
    blob(p, HEAD_C, (HEAD_R * 0.95, HEAD_R * 1.05, HEAD_R), tint(), seg=16, rings=12, bulge=0.08,
         squash=lambda h: 0.86 + 0.14 * math.sin(min(h * 1.6, 1.0) * math.pi / 2))
    # ears
    for side in (-1, 1):
        blob(p, (side * HEAD_R * 0.93, HEAD_C[1] - 0.005, -0.01), (0.025, 0.04, 0.03), tint(0.92), seg=6, rings=4)
    # nose
    blob(p, (0, HEAD_C[1] - 0.02, HEAD_R * 0.98), (0.022, 0.024, 0.022), tint(0.95), seg=6, rings=4)
    # The face is part of the head's mesh: its materials keep their own colours, so one part (one
    # object and one renderer a character fewer) draws both.
    face(p)
    return p


def face(p):
    first = len(p.verts)
    white = material("EyeWhite", (0.97, 0.97, 0.97))
    pupil = material("Pupil", (0.06, 0.05, 0.07))
    mouth = material("Mouth", (0.55, 0.16, 0.16))
    brow = material("Brow", (0.16, 0.1, 0.06))
    cheek = material("Cheek", (0.95, 0.55, 0.5))
    for side in (-1, 1):
        ex, ey = side * 0.058, HEAD_C[1] + 0.02
        ez = HEAD_R * 0.9
        if FAR:
            # From afar only the dark of the eyes reads.
            blob(p, (ex, ey - 0.002, ez + 0.012), (0.024, 0.03, 0.014), pupil, seg=6, rings=3)
            continue
        blob(p, (ex, ey, ez), (0.032, 0.04, 0.02), white, seg=10, rings=6)
        blob(p, (ex + side * 0.002, ey - 0.004, ez + 0.016), (0.019, 0.024, 0.01), pupil, seg=8, rings=5)
        blob(p, (ex + side * 0.008, ey + 0.006, ez + 0.025), (0.006, 0.006, 0.003), white, seg=5, rings=3)

        # brows: the angry look pulls the inner ends down and lifts the outer ones
        def angry_brow(v, side=side):
            inner = v[0] * side < 0.05
            return (0.0, -0.022 if inner else 0.01, 0.004 if inner else 0.0)

        blob(p, (side * 0.058, HEAD_C[1] + 0.078, HEAD_R * 0.89), (0.034, 0.009, 0.012), brow, seg=8, rings=4, angry=angry_brow)
        blob(p, (side * 0.09, HEAD_C[1] - 0.035, HEAD_R * 0.82), (0.022, 0.014, 0.008), cheek, seg=8, rings=4)

    # the mouth: a smile whose corners the angry look turns down
    def angry_mouth(v):
        return (-v[0] * 0.15, -0.008 + abs(v[0]) * -0.25, 0.0)

    seg = 3 if FAR else 7
    rows = []
    for i in range(seg + 1):
        u = -1 + 2 * i / seg
        x = u * 0.04
        y = HEAD_C[1] - 0.065 + 0.018 * u * u
        z = HEAD_R * 0.9 + 0.01 - abs(u) * 0.012
        top = p.add_vertex((x, y + 0.008 * (1 - u * u), z), angry=angry_mouth((x, y, z)))
        bot = p.add_vertex((x, y - 0.01 * (1 - u * u) - 0.002, z), angry=angry_mouth((x, y, z)))
        rows.append((top, bot))
    for (t0, b0), (t1, b1) in zip(rows, rows[1:]):
        p.add_face((t0, t1, b1, b0), mouth)
    # the features ride on the head as it grows rounder
    p.verts[first:] = [(v, (v[0] * 0.08, 0.0, v[2] * 0.08), a) for v, _, a in p.verts[first:]]


def hair(style):
    p = Part("Hair." + style)
    m = tint()
    hc = (HEAD_C[0], HEAD_C[1] + 0.012, HEAD_C[2] - 0.008)
    R = HEAD_R * 1.08
    if style == "Bald":
        return None
    # the cap of hair: a shell over the head, cut lower at the back than at the forehead
    def shell(front_cut, back_cut, rings=10, seg=16, lift=1.0):
        if FAR:
            rings, seg = 5, 8
        rows = []
        for r in range(rings + 1):
            t = math.pi / 2 * (1 - r / rings)  # from the crown (r=0) down to the equator and below
            rows.append(t)
        idx = []
        for r in range(rings + 1):
            polar = math.pi * 0.5 * r / rings * 1.55  # from the crown down past the equator
            row = []
            count = 1 if r == 0 else seg
            for k in range(count):
                a = 2 * math.pi * k / seg
                dx, dz = math.sin(polar) * math.cos(a), math.sin(polar) * math.sin(a)
                dy = math.cos(polar)
                row.append((dx, dy, dz))
            idx.append(row)
        verts = []
        for r, row in enumerate(idx):
            vr = []
            for (dx, dy, dz) in row:
                # the hairline: higher at the front (dz > 0), lower at the back
                cut = front_cut * max(dz, 0) + back_cut * max(-dz, 0) + (front_cut + back_cut) * 0.5 * (1 - abs(dz))
                yy = max(dy, cut)
                vr.append(p.add_vertex((hc[0] + R * dx, hc[1] + R * yy * lift, hc[2] + R * dz)))
            verts.append(vr)
        for a, b in zip(verts, verts[1:]):
            if len(a) == 1:
                for k in range(seg):
                    p.add_face((a[0], b[(k + 1) % seg], b[k]), m)
            else:
                for k in range(seg):
                    p.add_face((a[k], a[(k + 1) % seg], b[(k + 1) % seg], b[k]), m)

    if style == "Short":
        shell(0.45, -0.35)
    elif style == "Long":
        shell(0.42, -0.75)
        # hair falling behind the shoulders
        blob(p, (0, HEAD_C[1] - 0.08, -0.08), (0.16, 0.18, 0.08), m, seg=12, rings=8)
    elif style == "Bun":
        shell(0.42, -0.4)
        blob(p, (0, HEAD_C[1] + 0.175, -0.085), (0.075, 0.07, 0.075), m, seg=10, rings=6)
    elif style == "Spiky":
        shell(0.5, -0.3)
        for i, (ax, az) in enumerate([(-0.07, 0.05), (0.0, 0.07), (0.07, 0.05), (-0.05, -0.04), (0.05, -0.04),
                                      (0.0, -0.09)]):
            base = (ax, HEAD_C[1] + 0.145, az)
            tipv = p.add_vertex((ax * 1.6, HEAD_C[1] + 0.24, az * 1.4 + 0.02))
            ring = []
            for k in range(5):
                a = 2 * math.pi * k / 5
                ring.append(p.add_vertex((base[0] + 0.035 * math.cos(a), base[1], base[2] + 0.035 * math.sin(a))))
            for k in range(5):
                p.add_face((ring[k], ring[(k + 1) % 5], tipv), m)
    return p


def hat(kind):
    p = Part("Hat." + kind)
    m = tint()
    top = HEAD_C[1] + HEAD_R * 0.95
    if kind == "Cap":
        blob(p, (0, HEAD_C[1] + 0.045, -0.005), (HEAD_R * 1.2, HEAD_R * 0.98, HEAD_R * 1.22), m, seg=16, rings=10,
             cut_below=HEAD_C[1] + 0.045)
        # a button on top
        blob(p, (0, HEAD_C[1] + 0.045 + HEAD_R * 0.98, -0.005), (0.02, 0.014, 0.02), tint(0.85), seg=6, rings=3)
        # the peak, forward
        lathe(p, [(0.0, 0.0), (0.0, 0.12), (0.018, 0.12), (0.018, 0.0)], tint(0.85), seg=12, depth=0.85,
              offset=(0, HEAD_C[1] + 0.05, HEAD_R * 1.05))
    elif kind == "Beanie":
        blob(p, (0, HEAD_C[1] + 0.04, -0.005), (HEAD_R * 1.2, HEAD_R * 1.12, HEAD_R * 1.2), m, seg=16, rings=10,
             cut_below=HEAD_C[1] + 0.03)
        lathe(p, [(0.0, 0.0), (0.0, HEAD_R * 1.24), (0.055, HEAD_R * 1.24), (0.055, 0.0)], tint(0.8), seg=16,
              offset=(0, HEAD_C[1] + 0.02, -0.005))
        blob(p, (0, top + 0.085, -0.01), (0.05, 0.05, 0.05), material("White", (0.95, 0.95, 0.95)), seg=8, rings=5)
    elif kind == "Crown":
        gold = tint()
        ring_r = HEAD_R * 0.8
        lathe(p, [(0.0, 0.0), (0.0, ring_r), (0.07, ring_r * 1.05), (0.07, 0.0)], gold, seg=16,
              offset=(0, top - 0.03, 0))
        for k in range(6):
            a = 2 * math.pi * k / 6
            blob(p, (ring_r * math.cos(a), top + 0.07, ring_r * math.sin(a)), (0.02, 0.045, 0.02), gold, seg=6, rings=4)
            blob(p, (ring_r * 1.04 * math.cos(a + 0.5), top + 0.005, ring_r * 1.04 * math.sin(a + 0.5)),
                 (0.014, 0.014, 0.01), material("Ruby", (0.85, 0.1, 0.2)), seg=6, rings=3)
    elif kind == "TopHat":
        lathe(p, [(0.0, 0.0), (0.0, HEAD_R * 1.55), (0.018, HEAD_R * 1.55), (0.018, HEAD_R * 0.92),
                  (0.2, HEAD_R * 0.95), (0.2, 0.0)], m, seg=16, offset=(0, top - 0.04, 0))
        lathe(p, [(0.02, HEAD_R * 0.935), (0.06, HEAD_R * 0.94)], material("Band", (0.75, 0.1, 0.12)), seg=16,
              offset=(0, top - 0.04, 0), close_ends=False)
    elif kind == "Bow":
        for side in (-1, 1):
            blob(p, (side * 0.05, top + 0.005, -0.03), (0.05, 0.035, 0.02), m, seg=8, rings=5)
        blob(p, (0, top + 0.005, -0.03), (0.02, 0.02, 0.02), m, seg=6, rings=4)
    return p


def joint_limb(length, r_top, r_bottom, bulge_at=0.35, r_bulge=0.0, steps=3, rows=3):
    """A limb from its joint (y 0) down to the next one (y -length), each end a hemisphere centred on its joint.
    Two limbs that meet at a joint with the same radius there turn about the centre of the same sphere,
    so a bent knee or elbow stays one rounded surface instead of showing the cut between the parts.
    r_bulge swells the limb (a calf, a biceps) around bulge_at of its length from the top."""
    if FAR:
        steps, rows = 2, 2
    prof = []
    for i in range(steps + 1):  # the lower joint's half sphere, from its pole up to its equator
        t = -math.pi / 2 + math.pi / 2 * i / steps
        prof.append((-length + r_bottom * math.sin(t), r_bottom * math.cos(t) if i else 0.0))
    for i in range(1, rows):
        f = i / rows  # 0 at the lower joint, 1 at the upper one
        swell = r_bulge * math.exp(-((1 - f - bulge_at) / 0.22) ** 2)
        prof.append((-length * (1 - f), r_bottom + (r_top - r_bottom) * f + swell))
    for i in range(steps + 1):  # the upper joint's half sphere
        t = math.pi / 2 * i / steps
        prof.append((r_top * math.sin(t), r_top * math.cos(t) if i < steps else 0.0))
    return prof


def upper_arm(build):
    _, _, arm, _ = BUILDS[build]
    p = Part("UpperArm" + ("." + build if build else ""))
    lathe(p, joint_limb(UPPER_ARM, SHOULDER_R * arm, ELBOW_R * arm, 0.4, 0.012 * arm), tint(), seg=10,
          bulge=LIMB_BULGE)
    return p


def lower_arm(build):
    _, _, arm, _ = BUILDS[build]
    p = Part("LowerArm" + ("." + build if build else ""))
    lathe(p, joint_limb(LOWER_ARM, ELBOW_R * arm, WRIST_R * arm, 0.3, 0.009 * arm), tint(), seg=10, bulge=LIMB_BULGE)
    return p


def hand(build):
    _, _, arm, _ = BUILDS[build]
    p = Part("Hand" + ("." + build if build else ""))
    s = arm ** 0.5
    # a mitten: the palm and fingers in one rounded piece, the thumb forward
    blob(p, (0, -0.05, 0.0), (0.04 * s, 0.058 * s, 0.03 * s), tint(), seg=10, rings=7, bulge=0.3)
    blob(p, (0.0, -0.03, 0.033 * s), (0.016 * s, 0.03 * s, 0.016 * s), tint(), seg=6, rings=4)
    return p


def upper_leg(build):
    _, _, _, leg = BUILDS[build]
    p = Part("UpperLeg" + ("." + build if build else ""))
    lathe(p, joint_limb(UPPER_LEG, HIP_R * leg, KNEE_R * leg, 0.3, 0.01 * leg), tint(), seg=10, bulge=LIMB_BULGE)
    return p


def lower_leg(build):
    _, _, _, leg = BUILDS[build]
    p = Part("LowerLeg" + ("." + build if build else ""))
    lathe(p, joint_limb(LOWER_LEG, KNEE_R * leg, ANKLE_R * leg, 0.3, 0.012 * leg), tint(), seg=10, bulge=LIMB_BULGE)
    return p


def foot(build):
    _, _, _, leg = BUILDS[build]
    p = Part("Foot" + ("." + build if build else ""))
    s = leg ** 0.5
    sole = material("Sole", (0.94, 0.94, 0.92))
    # a rounded trainer: the upper tinted, a white sole under it
    blob(p, (0, -0.005, 0.045), (0.062 * s, 0.055, 0.125 * s), tint(), seg=12, rings=7, bulge=0.2,
         cut_below=-0.035)
    lathe(p, [(-0.062, 0.0), (-0.062, 0.066 * s), (-0.035, 0.068 * s), (-0.035, 0.0)], sole, seg=12,
          depth=1.95, offset=(0, 0, 0.045))
    return p


def all_parts():
    parts = [head()]
    for b in BUILDS:
        parts += [neck(b), pelvis(b), belly(b), chest(b), upper_arm(b), lower_arm(b), hand(b), upper_leg(b), lower_leg(b),
                  foot(b)]
    for style in ("Short", "Long", "Bun", "Spiky"):
        parts.append(hair(style))
    for kind in ("Cap", "Beanie", "Crown", "TopHat", "Bow"):
        parts.append(hat(kind))
    return parts


def main():
    global FAR
    bpy.ops.wm.read_factory_settings(use_empty=True)
    parts = all_parts()
    # Every part again, coarser, for the crowd far down the lane.
    FAR = True
    parts += all_parts()
    FAR = False
    for p in parts:
        if p is not None:
            p.build()
    os.makedirs(os.path.dirname(os.path.abspath(OUT)), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=OUT, export_format="GLB", export_yup=True, export_apply=False,
                              export_morph=True, export_morph_normal=True, export_normals=True,
                              export_texcoords=False, export_colors=False, export_materials="EXPORT",
                              export_extras=False, export_animations=False, export_skins=False,
                              export_cameras=False, export_lights=False)
    print("make_models: wrote", OUT, "with", sum(1 for p in parts if p is not None), "parts")


main()
