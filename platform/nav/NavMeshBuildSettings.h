#pragma once
namespace arena {

// How the navigation mesh is voxelised and simplified. Lengths in metres, angles in
// degrees. The defaults suit fighters of about 2 m height and 0.5 m radius.
struct NavMeshBuildSettings {
  float cellSize = 0.3f;        // horizontal voxel size [> 0]
  float cellHeight = 0.2f;      // vertical voxel size [> 0]
  float agentHeight = 2.0f;     // clearance a walker needs
  float agentRadius = 0.5f;     // the mesh keeps this far from walls
  float agentMaxClimb = 0.6f;   // steps up to this height are walkable
  float agentMaxSlope = 45.0f;  // steeper surfaces are not
  float regionMinSize = 8.0f;   // islands smaller than this many cells (squared) are dropped
  float regionMergeSize = 20.0f;
  float edgeMaxLength = 12.0f;
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 6.0f;  // in cells
  float detailSampleMaxError = 1.0f;  // in cell heights
};

}  // namespace arena
