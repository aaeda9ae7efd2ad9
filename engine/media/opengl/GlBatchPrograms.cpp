#include "engine/media/opengl/GlBatchPrograms.h"

#include <GL/glew.h>

namespace Vantor {

namespace {

// Plain 2D textures, coordinates scaled once per vertex and interpolated
// in the default (perspective) way: a software driver that recognises a
// picture laid flat on the screen by a shader that only samples one texture
// and multiplies by a colour fills it by a much cheaper path, and takes
// neither rectangle textures nor coordinates interpolated without
// perspective for that. The projection is flat, so the perspective
// correction changes nothing.
constexpr const char* kVertexShader = R"(#version 130
uniform vec2 scale;
out vec4 colour;
out vec2 coordinate;
void main()
{
    gl_Position = ftransform();
    colour = gl_Color;
    coordinate = gl_MultiTexCoord0.xy * scale;
}
)";

constexpr const char* kFragmentHead = R"(#version 130
uniform sampler2D picture;
in vec4 colour;
in vec2 coordinate;
void main()
{
)";

// Indexed by GlBatchPrograms::Combine.
constexpr const char* kFragmentBodies[] = {
    "    gl_FragColor = colour;\n}\n",
    "    gl_FragColor = texture2D(picture, coordinate) * colour;\n}\n",
    "    gl_FragColor = texture2D(picture, coordinate);\n}\n",
    // Colour from the vertex, alpha from texture and vertex together.
    "    gl_FragColor = vec4(colour.rgb, texture2D(picture, coordinate).a * colour.a);\n}\n",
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
            program.scaleLocation = glGetUniformLocation(program.name, "scale");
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

void GlBatchPrograms::use(Combine combine, float scaleX, float scaleY)
{
    Program& program = m_programs[static_cast<std::size_t>(combine)];
    glUseProgram(program.name);
    if (combine == Combine::kNone || (program.scaleX == scaleX && program.scaleY == scaleY))
        return;
    program.scaleX = scaleX;
    program.scaleY = scaleY;
    glUniform2f(program.scaleLocation, scaleX, scaleY);
}

} // namespace Vantor
