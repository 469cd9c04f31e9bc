#include "tools/levelgen/Campaign.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/runtime/Random.h"
#include "tools/levelgen/Theme.h"

namespace bb::levelgen {

namespace {

using nlohmann::json;

// The crowd stands in rows this far apart, from kFirstRow to kRunUp before the end line.
constexpr float kRowSpacing = 8.0f;
constexpr float kFirstRow = 16.0f;
constexpr float kRunUp = 24.0f;
// Rows at the start that hold only the smallest characters, to grow on.
constexpr int kWarmUpRows = 2;
// Lateral places in a row; a character stands near one, never two on one.
constexpr float kSlots[] = {-6.4f, -4.8f, -3.2f, -1.6f, 0.0f, 1.6f, 3.2f, 4.8f, 6.4f};
// Every row leaves a gap this wide between its dangers (or a danger and the
// lane's edge) for a player of the largest size to run through.
constexpr float kGap = 4.0f;
constexpr float kLaneHalf = 8.0f;

// The lateral span a danger closes: a character's body, or an obstacle's block over its whole swing.
struct Span {
    float lo, hi;
};
Span BodySpan(float x, float size) { return {x - 0.4f * size, x + 0.4f * size}; }
Span ObstacleSpan(const ObstacleDef& o) {
    // A swinging block (1.2 wide) moves between its x and 5 toward the centre; the others are 2.4 wide.
    if (o.kind == ObstacleKind::Swinging)
        return {std::min(o.x, o.x > 0 ? -5.0f : 5.0f) - 0.6f, std::max(o.x, o.x > 0 ? -5.0f : 5.0f) + 0.6f};
    return {o.x - 1.2f, o.x + 1.2f};
}

// Whether the spans leave a gap of kGap somewhere across the lane.
bool LeavesAGap(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    float from = -kLaneHalf;
    for (const Span& s : spans) {
        if (s.lo - from >= kGap) return true;
        from = std::max(from, s.hi);
    }
    return kLaneHalf - from >= kGap;
}

// How many characters a row's worth of lane feeds a player, for the sizes:
// food is sized for a slow eater, so that a player who misses a good deal of
// it still takes it; danger for a quick one, so that it stays danger.
constexpr float kSlowEater = 0.2f;
constexpr float kQuickEater = 0.7f;

// The size a player who knocks `perRow` characters a row has after `rows` rows.
float GrownAfter(float rows, float perRow) {
    return std::min(3.0f, 1.0f + 0.25f * std::floor(perRow * std::max(rows, 0.0f)));
}

// A guard stands this far beside its small character: near enough that a
// large player reaching for the small one brushes it, far enough to pass.
constexpr float kMinGuardGap = 3.0f;
constexpr float kMaxGuardGap = 5.0f;
// The run-up's small characters stand from kSmallsFrom to kSmallsTo past the end line.
constexpr float kSmallsFrom = 5.0f;
constexpr float kSmallsTo = 16.0f;
constexpr float kSpreadX = 4.5f;

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw CampaignError(where + ": " + what); }

float Number(const json& level, const char* key, float fallback, float lo, float hi, const std::string& where) {
    if (!level.contains(key)) return fallback;
    const json& v = level.at(key);
    if (!v.is_number()) Fail(where + ", field \"" + key + "\"", "expected a number");
    const float f = v.get<float>();
    if (!(f >= lo && f <= hi))
        Fail(where + ", field \"" + key + "\"",
             "expected " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + v.dump());
    return f;
}

ObstacleKind KindFromName(const json& v, const std::string& where) {
    if (v == "Static") return ObstacleKind::Static;
    if (v == "Swinging") return ObstacleKind::Swinging;
    if (v == "Hovering") return ObstacleKind::Hovering;
    Fail(where, "expected \"Static\", \"Swinging\" or \"Hovering\", not " + v.dump());
}

void ReadFinale(const json& f, const std::string& at, LevelDescription& d) {
    if (!f.is_object()) Fail(at + ", field \"finale\"", "expected {\"smalls\": N, \"place\": P, \"guard\": G}");
    for (const auto& [key, value] : f.items())
        if (key != "smalls" && key != "place" && key != "guard" && key != "guardGap")
            Fail(at + ", field \"finale." + key + "\"", "unknown field");
    FinaleDescription& fd = d.finale;
    d.hasFinale = true;
    fd.place = FinaleDescription::Place::Line;
    if (f.contains("smalls")) {
        const json& n = f.at("smalls");
        if (!n.is_number_integer() || n.get<int>() < 1 || n.get<int>() > 5)
            Fail(at + ", field \"finale.smalls\"", "expected 1 to 5 small characters, not " + n.dump());
        fd.smalls = n.get<int>();
    }
    if (f.contains("place")) {
        const json& p = f.at("place");
        if (p == "line")
            fd.place = FinaleDescription::Place::Line;
        else if (p == "spread")
            fd.place = FinaleDescription::Place::Spread;
        else
            Fail(at + ", field \"finale.place\"", "expected \"line\" or \"spread\", not " + p.dump());
    }
    if (f.contains("guard")) {
        const json& g = f.at("guard");
        if (g == "none")
            fd.guard = FinaleDescription::Guard::None;
        else if (g == "danger")
            fd.guard = FinaleDescription::Guard::Danger;
        else if (g == "obstacle")
            fd.guard = FinaleDescription::Guard::Obstacle;
        else
            Fail(at + ", field \"finale.guard\"", "expected \"none\", \"danger\" or \"obstacle\", not " + g.dump());
    }
    fd.guardGap = Number(f, "guardGap", fd.guardGap, kMinGuardGap, kMaxGuardGap, at + ", field \"finale\"");
}

LevelDescription ReadLevel(const json& level, const std::string& where) {
    if (!level.is_object()) Fail(where, "expected an object");
    static const char* const kKeys[] = {"name",      "seed",          "length", "density", "sizes",
                                        "obstacles", "obstacleEvery", "finale", "theme",   "target"};
    LevelDescription d;
    if (!level.contains("name") || !level.at("name").is_string() || level.at("name").get<std::string>().empty())
        Fail(where + ", field \"name\"", "expected the scene's name");
    d.name = level.at("name").get<std::string>();
    const std::string at = where + " (" + d.name + ")";
    for (const auto& item : level.items()) {
        const std::string& key = item.key();
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; }) ==
            std::end(kKeys))
            Fail(at + ", field \"" + key + "\"", "unknown field");
    }
    if (level.contains("seed") && !level.at("seed").is_number_unsigned())
        Fail(at + ", field \"seed\"", "expected a whole number of 0 or more");
    d.seed = level.value("seed", uint64_t(1));
    d.length = Number(level, "length", d.length, 100, 2000, at);
    d.density = Number(level, "density", d.density, 0.1f, 10, at);
    if (level.contains("sizes")) {
        const json& s = level.at("sizes");
        if (!s.is_object()) Fail(at + ", field \"sizes\"", "expected {\"food\": F, \"rival\": R, \"giant\": G}");
        d.sizes.food = Number(s, "food", 0, 0, 1, at + ", field \"sizes\"");
        d.sizes.rival = Number(s, "rival", 0, 0, 1, at + ", field \"sizes\"");
        d.sizes.giant = Number(s, "giant", 0, 0, 1, at + ", field \"sizes\"");
        if (d.sizes.food <= 0) Fail(at + ", field \"sizes.food\"", "a level needs some food to grow on");
    }
    if (level.contains("obstacles")) {
        const json& o = level.at("obstacles");
        if (!o.is_array()) Fail(at + ", field \"obstacles\"", "expected a list of obstacle kinds");
        for (size_t i = 0; i < o.size(); ++i)
            d.obstacles.push_back(KindFromName(o[i], at + ", field \"obstacles[" + std::to_string(i) + "]\""));
    }
    d.obstacleEvery = Number(level, "obstacleEvery", 0, 0, 1000, at);
    if (d.obstacleEvery > 0 && d.obstacleEvery < kRowSpacing)
        Fail(at + ", field \"obstacleEvery\"",
             "obstacles need at least " + std::to_string(int(kRowSpacing)) + " units between them");
    if (d.obstacleEvery > 0 && d.obstacles.empty())
        Fail(at + ", field \"obstacles\"", "obstacleEvery is set but no kinds are listed");
    if (level.contains("finale")) ReadFinale(level.at("finale"), at, d);
    if (level.contains("theme")) {
        const json& t = level.at("theme");
        if (!t.is_string() || t.get<std::string>().empty() ||
            t.get<std::string>().find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            Fail(at + ", field \"theme\"", "expected a theme's name in small letters, not " + t.dump());
        d.theme = t.get<std::string>();
        if (!FindTheme(d.theme))
            Fail(at + ", field \"theme\"", "no theme \"" + d.theme + "\" (the themes: " + ThemeNames() + ")");
    }
    if (level.contains("target")) {
        const json& t = level.at("target");
        if (!t.is_number_integer() || t.get<int>() < 0 || t.get<int>() > 20)
            Fail(at + ", field \"target\"", "expected the wins of 20 to aim for, 0 to 20, not " + t.dump());
        d.target = t.get<int>();
    }
    return d;
}

// The size of a kind of character: food for a player of size `slow`, danger for one of size `quick`.
float TierFor(char kind, float slow, float quick, Random& rng) {
    const float player = kind == 'f' ? slow : quick;
    const float* first = std::begin(kSizeTiers);
    const float* last = std::end(kSizeTiers);
    const float* above = std::upper_bound(first, last, player);  // the first tier larger than the player
    if (kind == 'r') return above == last ? last[-1] : *above;
    if (kind == 'g') return above == last ? last[-1] : (above + 1 == last ? *above : above[1]);
    // Food: mostly the largest tier the player can take, now and then a smaller one.
    const int top = int(above - first) - 1;
    if (top <= 0 || rng.Range(0.0f, 1.0f) < 0.6f) return first[std::max(top, 0)];
    return first[rng.Range(0, top)];
}

// The run-up a finale description makes; its own random stream, so that the
// lane's crowd does not change with it.
FinaleLayout FinaleFor(const LevelDescription& level) {
    const FinaleDescription& f = level.finale;
    Random rng(level.seed * 31 + 7);
    FinaleLayout out;
    const float firstSide = rng.Range(0, 2) == 0 ? -1.0f : 1.0f;
    for (int i = 0; i < f.smalls; ++i) {
        const float z = f.smalls == 1 ? 0.5f * (kSmallsFrom + kSmallsTo)
                                      : kSmallsFrom + (kSmallsTo - kSmallsFrom) * float(i) / float(f.smalls - 1);
        const float x =
            f.place == FinaleDescription::Place::Spread ? (i % 2 == 0 ? firstSide : -firstSide) * kSpreadX : 0.0f;
        out.smalls.push_back({x, z});
    }
    if (f.guard == FinaleDescription::Guard::None) return out;
    // Each guard stands beside its small character, on the side toward the
    // lane's centre (in a line, on alternate sides): a player who strays
    // toward it while reaching for the small one runs into it.
    for (size_t i = 0; i < out.smalls.size(); ++i) {
        const FinaleLayout::Small& s = out.smalls[i];
        const float side = s.x != 0 ? (s.x > 0 ? -1.0f : 1.0f) : (i % 2 == 0 ? firstSide : -firstSide);
        const float x = std::clamp(s.x + side * f.guardGap, -kLaneHalf + 1.0f, kLaneHalf - 1.0f);
        if (f.guard == FinaleDescription::Guard::Danger) {
            CrowdDef g;
            g.x = x;
            g.z = s.z;
            g.sizeAddition = kSizeTiers[std::size(kSizeTiers) - 1] - 1.0f;
            out.guards.push_back(g);
        } else {
            out.guardBlocks.push_back({ObstacleKind::Static, x, s.z});
        }
    }
    return out;
}

// A number as the campaign file writes it: the shortest text that reads back the same float.
std::string Num(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

const char* KindName(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::Static:
            return "Static";
        case ObstacleKind::Swinging:
            return "Swinging";
        case ObstacleKind::Hovering:
            return "Hovering";
    }
    return "Static";
}

}  // namespace

std::string CampaignLine(const LevelDescription& d) {
    std::string s = "{\"name\": " + json(d.name).dump() + ", \"seed\": " + std::to_string(d.seed) +
                    ", \"length\": " + Num(d.length) + ", \"density\": " + Num(d.density) +
                    ", \"sizes\": {\"food\": " + Num(d.sizes.food) + ", \"rival\": " + Num(d.sizes.rival) +
                    ", \"giant\": " + Num(d.sizes.giant) + "}, \"obstacles\": [";
    for (size_t i = 0; i < d.obstacles.size(); ++i)
        s += std::string(i ? ", " : "") + "\"" + KindName(d.obstacles[i]) + "\"";
    s += "], \"obstacleEvery\": " + Num(d.obstacleEvery);
    if (d.hasFinale) {
        const FinaleDescription& f = d.finale;
        static const char* const kGuards[] = {"none", "danger", "obstacle"};
        s += ", \"finale\": {\"smalls\": " + std::to_string(f.smalls) + ", \"place\": \"" +
             (f.place == FinaleDescription::Place::Spread ? "spread" : "line") + "\", \"guard\": \"" +
             kGuards[int(f.guard)] + "\", \"guardGap\": " + Num(f.guardGap) + "}";
    }
    if (!d.theme.empty()) s += ", \"theme\": \"" + d.theme + "\"";
    if (d.target >= 0) s += ", \"target\": " + std::to_string(d.target);
    return s + "}";
}

std::string CampaignText(const std::vector<LevelDescription>& levels) {
    std::string s = "{\n  \"levels\": [\n";
    for (size_t i = 0; i < levels.size(); ++i)
        s += "    " + CampaignLine(levels[i]) + (i + 1 < levels.size() ? ",\n" : "\n");
    return s + "  ]\n}\n";
}

std::vector<LevelDescription> ReadCampaign(const json& doc, const std::string& source) {
    if (!doc.is_object() || !doc.contains("levels") || !doc.at("levels").is_array())
        Fail(source, "expected {\"levels\": [...]}");
    std::vector<LevelDescription> out;
    const json& levels = doc.at("levels");
    for (size_t i = 0; i < levels.size(); ++i) {
        out.push_back(ReadLevel(levels[i], source + ": level " + std::to_string(i + 1)));
        for (size_t j = 0; j + 1 < out.size(); ++j)
            if (out[j].name == out.back().name)
                Fail(source + ": level " + std::to_string(i + 1),
                     "the name \"" + out.back().name + "\" is taken by level " + std::to_string(j + 1));
    }
    return out;
}

std::vector<LevelDescription> ReadCampaign(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw CampaignError(path + ": cannot be read");
    json doc;
    try {
        doc = json::parse(in);
    } catch (const json::parse_error& e) {
        throw CampaignError(path + ": not JSON (" + e.what() + ")");
    }
    return ReadCampaign(doc, path);
}

LevelLayout CampaignLayout(const LevelDescription& level) {
    LevelLayout l;
    l.length = level.length;
    Random rng(level.seed);
    const float perRow = level.density * kRowSpacing / 10.0f;
    const float mixTotal = level.sizes.food + level.sizes.rival + level.sizes.giant;
    int rowNumber = 0;
    for (float z = kFirstRow; z <= level.length - kRunUp; z += kRowSpacing, ++rowNumber) {
        const float slow = GrownAfter(float(rowNumber - kWarmUpRows), kSlowEater);
        const float quick = GrownAfter(float(rowNumber), kQuickEater);
        int n = int(perRow);
        if (rng.Range(0.0f, 1.0f) < perRow - float(n)) ++n;
        n = std::clamp(n, 1, int(std::size(kSlots)));
        std::vector<char> kinds(size_t(n), 'f');
        if (rowNumber >= kWarmUpRows)
            for (char& k : kinds) {
                const float u = rng.Range(0.0f, mixTotal);
                k = u < level.sizes.food ? 'f' : (u < level.sizes.food + level.sizes.rival ? 'r' : 'g');
            }
        // Every row of two or more keeps something to take: never a wall of danger only.
        if (n > 1 && std::find(kinds.begin(), kinds.end(), 'f') == kinds.end()) kinds[size_t(rng.Range(0, n))] = 'f';
        std::vector<float> slots(std::begin(kSlots), std::end(kSlots));
        std::vector<Span> dangers;
        for (const char kind : kinds) {
            const int pick = rng.Range(0, int(slots.size()));
            CrowdDef d;
            d.x = slots[size_t(pick)] + rng.Range(-0.3f, 0.3f);
            d.z = z + rng.Range(-1.0f, 1.0f);
            slots.erase(slots.begin() + pick);
            float size = rowNumber < kWarmUpRows ? 1.0f : TierFor(kind, slow, quick, rng);
            if (kind != 'f') {
                dangers.push_back(BodySpan(d.x, size));
                // A danger that would close the last way through stands as food instead.
                if (!LeavesAGap(dangers)) {
                    dangers.pop_back();
                    size = TierFor('f', slow, quick, rng);
                }
            }
            d.sizeAddition = size - 1.0f;
            l.crowd.push_back(d);
        }
    }
    // No bait: food right beside a danger lures the player into it.
    {
        const auto danger = [](const CrowdDef& c) {
            const float row = std::round((c.z - kFirstRow) / kRowSpacing);
            return c.sizeAddition + 1.0f > GrownAfter(row - float(kWarmUpRows), kSlowEater);
        };
        std::vector<CrowdDef> dangers;
        for (const CrowdDef& c : l.crowd)
            if (danger(c)) dangers.push_back(c);
        std::erase_if(l.crowd, [&](const CrowdDef& c) {
            return !danger(c) && std::any_of(dangers.begin(), dangers.end(), [&](const CrowdDef& d) {
                return std::fabs(c.z - d.z) < 3.0f &&
                       std::fabs(c.x - d.x) < 0.4f * (c.sizeAddition + d.sizeAddition + 2.0f) + 2.0f;
            });
        });
    }
    if (level.obstacleEvery > 0) {
        // Between rows, from the third gap on, one every obstacleEvery units.
        for (float z = kFirstRow + kRowSpacing * 2.5f; z <= level.length - kRunUp; z += level.obstacleEvery) {
            ObstacleDef o;
            o.kind = level.obstacles[size_t(rng.Range(0, int(level.obstacles.size())))];
            o.z = kFirstRow + kRowSpacing * (std::round((z - kFirstRow) / kRowSpacing - 0.5f) + 0.5f);
            static constexpr float kPlaces[] = {-4.5f, 0.0f, 4.5f};
            o.x = o.kind == ObstacleKind::Swinging ? (rng.Range(0, 2) == 0 ? -3.0f : 3.0f)
                                                   : kPlaces[rng.Range(0, int(std::size(kPlaces)))];
            l.obstacles.push_back(o);
        }
        // Nobody stands inside an obstacle's reach.
        std::erase_if(l.crowd, [&](const CrowdDef& c) {
            return std::any_of(l.obstacles.begin(), l.obstacles.end(), [&](const ObstacleDef& o) {
                const float reach = o.kind == ObstacleKind::Swinging ? 5.5f : 2.2f;
                return std::fabs(c.z - o.z) < 2.0f && std::fabs(c.x - o.x) < reach;
            });
        });
        // An obstacle and the dangers of the rows beside it must not shut the
        // lane together: the danger nearest the obstacle turns into food until they leave a gap.
        for (const ObstacleDef& o : l.obstacles) {
            for (;;) {
                std::vector<Span> spans{ObstacleSpan(o)};
                CrowdDef* nearest = nullptr;
                for (CrowdDef& c : l.crowd) {
                    const float row = std::round((c.z - kFirstRow) / kRowSpacing);
                    const float slow = GrownAfter(row - float(kWarmUpRows), kSlowEater);
                    if (std::fabs(c.z - o.z) >= kRowSpacing * 0.8f || c.sizeAddition + 1.0f <= slow) continue;
                    // A swinging block sweeps most of the lane: the rows beside it hold no danger at all.
                    if (o.kind == ObstacleKind::Swinging) {
                        nearest = &c;
                        spans.push_back({-kLaneHalf, kLaneHalf});
                        break;
                    }
                    spans.push_back(BodySpan(c.x, c.sizeAddition + 1.0f));
                    if (!nearest || std::fabs(c.x - o.x) < std::fabs(nearest->x - o.x)) nearest = &c;
                }
                if (!nearest || LeavesAGap(spans)) break;
                const float row = std::round((nearest->z - kFirstRow) / kRowSpacing);
                nearest->sizeAddition = GrownAfter(row - float(kWarmUpRows), kSlowEater) - 1.0f;
                nearest->sizeAddition = std::floor(nearest->sizeAddition * 2.0f) / 2.0f;  // back onto a tier
            }
        }
    }
    if (level.hasFinale) l.finale = FinaleFor(level);
    l.theme = level.theme;
    return l;
}

std::string ShippedCampaignPath() { return std::string(BIGBUMP_SOURCE_DIR) + "/tools/levelgen/campaign.json"; }

}  // namespace bb::levelgen
