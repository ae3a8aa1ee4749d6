// The ordinals of the share picture's daily text, and the camera configuration the AR session runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "run/views/create_share_image.h"
#include "services/ar/ar_support_checker.h"

namespace {

using namespace Quorvin::Orvex;

// The teens are the special case: 11, 12 and 13 take "th" although they end in 1, 2 and 3, and 111
// and 112 show that the rule reads the last two digits, not the whole number. 21, 22, 23 and 101
// go back to the last digit.
TEST(Ordinal, IsCorrectEnglishAndMinusOneIsX) {
    const std::pair<int, const char*> rows[] = {{1, "1st"},     {2, "2nd"},   {3, "3rd"},     {4, "4th"},
                                                {11, "11th"},   {12, "12th"}, {13, "13th"},   {21, "21st"},
                                                {22, "22nd"},   {23, "23rd"}, {101, "101st"}, {111, "111th"},
                                                {112, "112th"}, {0, "0th"},   {-1, "Xth"}};
    // A wrong row does not stop the rows after it, and the streamed number tells which one failed.
    for (const auto& [n, text] : rows) EXPECT_EQ(Ordinal(n), text) << n;
}

engine::ARConfigurationDescriptor Descriptor(uint64_t id, uint32_t capabilities, int32_t rank) {
    return {id, capabilities, rank};
}

// The facing descriptor wins with one matching bit and rank 0 against two matching bits and rank
// 9, so neither the number of features nor the rank can outweigh the camera.
TEST(ConfigurationChooser, CameraFacingWeighsMostThenFeaturesThenRank) {
    const CustomConfigurationChooser chooser;
    using namespace engine;
    // Weights 101 and 3: the first whatever the ranks.
    const std::vector<ARConfigurationDescriptor> facing = {
        Descriptor(1, ARFeatureUserFacingCamera, 0),
        Descriptor(2, ARFeatureWorldFacingCamera | ARFeaturePlaneTracking | ARFeatureImageTracking, 9)};
    const uint32_t asked = ARFeatureUserFacingCamera | ARFeaturePlaneTracking | ARFeatureImageTracking;
    ARConfiguration chosen = chooser.ChooseConfiguration(facing, asked);
    EXPECT_EQ(chosen.descriptor.identifier, 1u);
    // The result holds what was asked and is also supported: three bits were requested, and only
    // the camera bit is left of them.
    EXPECT_EQ(chosen.features, static_cast<uint32_t>(ARFeatureUserFacingCamera));
    // Equal weights: the higher rank; equal ranks: the earlier one.
    const std::vector<ARConfigurationDescriptor> ranked = {
        Descriptor(1, ARFeaturePlaneTracking | ARFeatureImageTracking, 5),
        Descriptor(2, ARFeaturePlaneTracking | ARFeatureImageTracking, 7),
        Descriptor(3, ARFeaturePlaneTracking | ARFeatureImageTracking, 7)};
    chosen = chooser.ChooseConfiguration(
        ranked, ARFeaturePlaneTracking | ARFeatureImageTracking | ARFeatureFaceTracking);
    EXPECT_EQ(chosen.descriptor.identifier, 2u);
    // Face tracking was asked for but no descriptor offers it; it is dropped from the result and
    // raises no error.
    EXPECT_EQ(chosen.features, static_cast<uint32_t>(ARFeaturePlaneTracking | ARFeatureImageTracking));
}

TEST(ConfigurationChooser, RefusesNoDescriptorsAndTwoModesOfAKind) {
    const CustomConfigurationChooser chooser;
    using namespace engine;
    // One usable descriptor, so that the second and third rows fail on the requested features and
    // not on an empty list.
    const std::vector<ARConfigurationDescriptor> one = {Descriptor(1, ARFeatureWorldFacingCamera, 0)};
    struct Row {
        std::vector<ARConfigurationDescriptor> descriptors;
        uint32_t features;
        std::string param, message;
    } rows[] = {
        {{}, ARFeatureNone, "descriptors", "No configuration descriptors to choose from."},
        {one, ARFeaturePositionAndRotation | ARFeatureRotationOnly, "requestedFeatures",
         "Zero or one tracking mode must be requested. Requested tracking modes => PositionAndRotation, "
         "RotationOnly"},
        {one, ARFeatureWorldFacingCamera | ARFeatureUserFacingCamera, "requestedFeatures",
         "Zero or one camera mode must be requested. Requested camera modes => WorldFacingCamera, "
         "UserFacingCamera"},
    };
    for (const Row& row : rows) {
        try {
            chooser.ChooseConfiguration(row.descriptors, row.features);
            // Reached only when the call returns normally; without it a missing exception would
            // let the row pass.
            ADD_FAILURE() << "no error for " << row.message;
        } catch (const engine::ArgumentException& e) {
            // The parameter name is checked apart from the message, so both must stay as written
            // here.
            EXPECT_EQ(e.paramName(), row.param);
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
}

}  // namespace
