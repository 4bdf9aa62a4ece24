// Vertex stage of the level's HUD materials: fixed-function transform, texture coordinates
// and vertex colour passed through.
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
