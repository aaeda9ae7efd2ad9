#include "engine/media/opengl/GlBatchPrograms.h"

#include <GL/glew.h>

namespace Vantor {

namespace {

// Colours and coordinates are interpolated on the screen's plane: the
// projection is flat, so a perspective correction would only cost.
constexpr const char* kVertexShader = R"(#version 130
uniform vec2 texels;
noperspective out vec4 colour;
noperspective out vec2 texel;
void main()
{
    gl_Position = ftransform();
    colour = gl_Color;
    texel = gl_MultiTexCoord0.xy * texels;
}
)";

constexpr const char* kFragmentHead = R"(#version 130
#extension GL_ARB_texture_rectangle : require
uniform sampler2DRect picture;
noperspective in vec4 colour;
noperspective in vec2 texel;
void main()
{
)";

// Indexed by GlBatchPrograms::Combine.
constexpr const char* kFragmentBodies[] = {
    "    gl_FragColor = colour;\n}\n",
    "    gl_FragColor = texture2DRect(picture, texel) * colour;\n}\n",
    "    gl_FragColor = texture2DRect(picture, texel);\n}\n",
    // Colour from the vertex, alpha from texture and vertex together.
    "    gl_FragColor = vec4(colour.rgb, texture2DRect(picture, texel).a * colour.a);\n}\n",
};

GLuint compile(GLenum kind, const char* head, const char* body)
{
    const GLuint shader = glCreateShader(kind);
    const char* parts[] = {head, body};
    glShaderSource(shader, body ? 2 : 1, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint link(GLuint vertexShader, const char* fragmentBody)
{
    const GLuint fragmentShader = compile(GL_FRAGMENT_SHADER, kFragmentHead, fragmentBody);
    if (fragmentShader == 0)
        return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return program;
    glDeleteProgram(program);
    return 0;
}

} // namespace

std::unique_ptr<GlBatchPrograms> GlBatchPrograms::create()
{
    // GLEW's version flags follow the entry points it found, not the
    // version the driver offers: a driver without GLSL 1.30 shows itself
    // by not compiling the shaders.
    if (!glCreateShader)
        return nullptr;
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, kVertexShader, nullptr);
    if (vertexShader == 0)
        return nullptr;
    std::unique_ptr<GlBatchPrograms> programs(new GlBatchPrograms());
    bool built = true;
    for (std::size_t i = 0; i < programs->m_programs.size() && built; ++i) {
        Program& program = programs->m_programs[i];
        program.name = link(vertexShader, kFragmentBodies[i]);
        built = program.name != 0;
        if (built) {
            program.texelsLocation = glGetUniformLocation(program.name, "texels");
            // The picture is always on the first texture unit.
            glUseProgram(program.name);
            glUniform1i(glGetUniformLocation(program.name, "picture"), 0);
        }
    }
    glUseProgram(0);
    // The programs keep what they need of the shader.
    glDeleteShader(vertexShader);
    if (built)
        return programs;
    for (const Program& program : programs->m_programs)
        glDeleteProgram(program.name);
    while (glGetError() != GL_NO_ERROR) {}
    return nullptr;
}

void GlBatchPrograms::use(Combine combine, int width, int height)
{
    Program& program = m_programs[static_cast<std::size_t>(combine)];
    glUseProgram(program.name);
    if (combine == Combine::kNone || (program.width == width && program.height == height))
        return;
    program.width = width;
    program.height = height;
    glUniform2f(program.texelsLocation, static_cast<float>(width), static_cast<float>(height));
}

} // namespace Vantor
