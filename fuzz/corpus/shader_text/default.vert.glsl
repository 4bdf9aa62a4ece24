#version 120
// Shared vertex stage of the screen passes. The texture matrix carries the
// driver's flip for render-target textures, so images keep their way up.
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
