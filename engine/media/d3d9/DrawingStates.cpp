/*
 * Sets the fixed-function blending, filtering and texture stage states on a device, one call per
 * state.
 */
#include "engine/media/d3d9/DrawingStates.h"

#include "platform/d3d9/Device.h"

namespace Vantor {

using namespace platform::d3d9;

void applyDrawingStates(Device& device)
{
    device.setRenderState(RenderState::Lighting, 0);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    // The result is source * alpha + target * (1 - alpha), so a source alpha of 0.25 keeps three
    // quarters of the target.
    device.setRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    device.setRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    device.setSamplerState(0, SamplerState::MagFilter, kFilterLinear);
    device.setSamplerState(0, SamplerState::MinFilter, kFilterLinear);
    device.setTextureStageState(0, StageState::ColorArg2, kArgDiffuse);
    device.setTextureStageState(0, StageState::AlphaArg2, kArgDiffuse);
    device.setTextureStageState(0, StageState::AlphaOp, kOpModulate);
}

} // namespace Vantor
