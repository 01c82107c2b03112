/*
 * Checks that a VertexBuffer starts empty, takes its capacities from Allocate and drops its arrays
 * and capacities on Release, and that the render context's own buffer is the current one.
 */
#include "engine3d/texture/VertexBuffer.h"

#include <gtest/gtest.h>

#include "engine3d/texture/VECT.h"

TEST(VertexBuffer, AllocateAndRelease)
{
    VertexBuffer vb;
    EXPECT_EQ(vb.viewPositions, nullptr);
    EXPECT_EQ(vb.extra, nullptr);
    vb.Allocate(10, 4, 2);
    EXPECT_EQ(vb.VertexCapacity(), 10);
    EXPECT_EQ(vb.PatchCapacity(), 4);
    EXPECT_EQ(vb.ExtraCapacity(), 2);
    ASSERT_NE(vb.screenPoints, nullptr);
    // The last of ten screen points reads 0, so the allocated entries start cleared.
    EXPECT_EQ(vb.screenPoints[9].reserved, 0);
    vb.Release();
    EXPECT_EQ(vb.clipCodes, nullptr);
    EXPECT_EQ(vb.patchClipAnd, nullptr);
    EXPECT_EQ(vb.VertexCapacity(), 0);
}

TEST(VertexBuffer, RenderContextHoldsTheFrameBuffer)
{
    VECT& vect = RenderContext();
    EXPECT_EQ(vect.currentVertexBuffer, &vect.vertexBuffer);
    EXPECT_EQ(vect.vertexBuffer.VertexCapacity(), 800);
    EXPECT_EQ(vect.vertexBuffer.PatchCapacity(), 400);
    EXPECT_EQ(vect.vertexBuffer.ExtraCapacity(), 50);
}
