#version 120
// Vertical pass of a separable Gaussian blur: 9 taps weighted by the middle of
// binomial row 12 (66 220 495 792 924 792 495 220 66, over 4070), read in 5 fetches.
// Each side fetch falls between two texels at the point where bilinear
// filtering gives both their combined weight. Fetches are kept inside the
// image so that its edges do not wrap around.
uniform sampler2D RTScene;
uniform float vBlurDelta;

const float offset1 = 1.3846153846;
const float offset2 = 3.2307692308;
const float weight0 = 0.2270270270;
const float weight1 = 0.3162162162;
const float weight2 = 0.0702702703;

void main()
{
    vec2 uv = gl_TexCoord[0].xy;
    float lo = 0.5 * vBlurDelta;
    float hi = 1.0 - lo;
    float d1 = offset1 * vBlurDelta;
    float d2 = offset2 * vBlurDelta;
    vec4 sum = texture2D(RTScene, uv) * weight0;
    sum += (texture2D(RTScene, vec2(uv.x, clamp(uv.y - d1, lo, hi))) +
            texture2D(RTScene, vec2(uv.x, clamp(uv.y + d1, lo, hi)))) * weight1;
    sum += (texture2D(RTScene, vec2(uv.x, clamp(uv.y - d2, lo, hi))) +
            texture2D(RTScene, vec2(uv.x, clamp(uv.y + d2, lo, hi)))) * weight2;
    gl_FragColor = sum;
}
