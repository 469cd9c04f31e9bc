#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelFile.h"

namespace bb {
namespace {

// The game's person model, as the engine reads it: the frame, the colours and the shapes.
TEST(ModelFile, ThePersonModelHasItsPartsWithShapesColoursAndFarVersions) {
    const auto model = ModelFile::Load("models/person.glb");
    const char* parts[] = {"Hips", "Spine",    "Chest",    "Neck", "Head",         "UpperArm",   "LowerArm",
                           "Hand", "UpperLeg", "LowerLeg", "Foot", "Chest.Strong", "Hair.Short", "Hat.Cap"};
    for (const char* name : parts) {
        const auto mesh = model->Find(name);
        ASSERT_TRUE(mesh) << name;
        EXPECT_FALSE(mesh->indices.empty()) << name;
        ASSERT_TRUE(mesh->far) << name;
        EXPECT_LT(mesh->far->indices.size(), mesh->indices.size()) << name;
    }
    // The chest grows with the bulge shape and wears the character's colour;
    // the head's eyes and mouth keep their own and it frowns with the angry shape.
    const auto chest = model->Find("Chest");
    float bulge = 0.0f;
    for (const Mesh::Vertex& v : chest->vertices) bulge = std::max(bulge, glm::length(v.shape[0]));
    EXPECT_GT(bulge, 0.03f);
    EXPECT_EQ(chest->vertices.front().color.a, 255);
    int fixed = 0, frowning = 0;
    for (const Mesh::Vertex& v : model->Find("Head")->vertices) {
        fixed += v.color.a == 0 ? 1 : 0;
        frowning += glm::length(v.shape[1]) > 0.005f ? 1 : 0;
    }
    EXPECT_GT(fixed, 100);
    EXPECT_GT(frowning, 10);
    // The game's frame: the nose is in front (+z), the head above the joint, the right ear at +x
    // mirrors the left.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Mesh::Vertex& v : model->Find("Head")->vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_GT(hi.z, 0.15f);
    EXPECT_GT(hi.y, 0.2f);
    EXPECT_NEAR(lo.x, -hi.x, 0.01f);
    EXPECT_FALSE(model->Find("Hat.Sombrero"));
}

TEST(ModelFile, AFileThatIsNoModelIsBadContentNamingTheFile) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("bb_model_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty.glb", ""}, {"text.glb", "{\"asset\": 1}"}, {"cut.glb", std::string("glTF\2\0\0\0", 8)}};
    for (const auto& c : cases) {
        const std::string file = dir + "/" + c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            ModelFile::Read(file);
            ADD_FAILURE() << "read " << c.name;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ModelFile::Read(dir + "/missing.glb"), ContentError);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bb
