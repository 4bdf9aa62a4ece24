#version 120
// Horizontal pass of a separable Gaussian blur: 9 taps weighted by the middle of
// binomial row 12 (66 220 495 792 924 792 495 220 66, over 4070), read in 5 fetches.
// Each side fetch falls between two texels at the point where bilinear
// filtering gives both their combined weight. The texture is clamped to its
// edge, so that fetches beyond the border read the border and nothing wraps around.
uniform sampler2D RTScene;
uniform float hBlurDelta;

const float offset1 = 1.3846153846;
const float offset2 = 3.2307692308;
const float weight0 = 0.2270270270;
const float weight1 = 0.3162162162;
const float weight2 = 0.0702702703;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    vec2 d1 = vec2(hBlurDelta * offset1, 0.0);
    vec2 d2 = vec2(hBlurDelta * offset2, 0.0);
    vec4 sum = texture2D(RTScene, uv) * weight0;
    sum += (texture2D(RTScene, uv - d1) + texture2D(RTScene, uv + d1)) * weight1;
    sum += (texture2D(RTScene, uv - d2) + texture2D(RTScene, uv + d2)) * weight2;
    gl_FragColor = sum;
}
