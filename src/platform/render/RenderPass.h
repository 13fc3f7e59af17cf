#pragma once

#include <memory>
#include <string>
#include <vector>

namespace deeper {

class Camera;
class Material;

// Where a pass runs in a camera's frame; passes of one event keep queue order.
enum class RenderPassEvent { AfterRenderingOpaques = 300, BeforeRenderingPostProcessing = 550, AfterRendering = 1000 };

struct RenderTargetDescriptor {
    int width = 0;
    int height = 0;
    int samples = 0; // of the camera's drawing target; colour targets that passes see are resolved
};

// Names a colour target: the camera's own, or a temporary one by id.
struct RenderTargetId {
    enum class Kind { CameraColor, Temporary };
    Kind kind = Kind::CameraColor;
    int id = 0;

    static RenderTargetId cameraColor() { return {}; }
    static RenderTargetId temporary(int id) { return {Kind::Temporary, id}; }
    bool operator==(const RenderTargetId&) const = default;
};

// A temporary target's name and the id passes use for it.
class RenderTargetHandle {
public:
    void init(const std::string& name);
    const std::string& name() const { return name_; }
    int id() const { return id_; }
    RenderTargetId identifier() const { return RenderTargetId::temporary(id_); }
    // The same id for the same name, for the whole run.
    static int propertyToId(const std::string& name);

private:
    std::string name_;
    int id_ = 0;
};

// Commands recorded by a pass and carried out when the context executes them.
class CommandBuffer {
public:
    struct Command {
        enum class Type { GetTemporary, Blit };
        Type type = Type::Blit;
        int temporaryId = 0;
        RenderTargetDescriptor descriptor;
        RenderTargetId source;
        RenderTargetId destination;
        std::shared_ptr<Material> material; // null: a plain copy
        int shaderPass = 0;
    };

    std::string name;

    // A temporary colour target with this id, alive until the camera has rendered.
    void getTemporaryRT(int id, const RenderTargetDescriptor& descriptor);
    // Draws source into destination through the material (null copies).
    void blit(RenderTargetId source, RenderTargetId destination, std::shared_ptr<Material> material = nullptr,
              int shaderPass = 0);
    void clear() { commands_.clear(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    std::vector<Command> commands_;
};

// Reuses command buffers across frames.
class CommandBufferPool {
public:
    static CommandBuffer* get(const std::string& name);
    static void release(CommandBuffer* buffer);
};

// Carries out command buffers on the renderer that is drawing the camera.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual void executeCommandBuffer(const CommandBuffer& buffer) = 0;
};

struct RenderingData {
    Camera* camera = nullptr;
    RenderTargetDescriptor cameraTargetDescriptor;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    RenderPassEvent renderPassEvent = RenderPassEvent::BeforeRenderingPostProcessing;
    virtual void onCameraSetup(CommandBuffer&, const RenderingData&) {}
    virtual void execute(RenderContext& context, const RenderingData& data) = 0;
    virtual void onCameraCleanup(CommandBuffer&) {}
};

// The renderer of one camera as features see it: its colour target and the
// queue of passes for this frame.
class CameraRenderer {
public:
    RenderTargetId cameraColorTarget() const { return RenderTargetId::cameraColor(); }
    void enqueuePass(RenderPass* pass);
    // Passes sorted by event, queue order kept within one event.
    std::vector<RenderPass*> sortedPasses() const;
    void clear() { passes_.clear(); }

private:
    std::vector<RenderPass*> passes_;
};

} // namespace deeper
