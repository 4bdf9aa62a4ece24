#version 120
// Horizontal pass of a separable Gaussian blur: 9 taps weighted by the middle of
// binomial row 12 (66 220 495 792 924 792 495 220 66, over 4070), read in 5 fetches.
// Each side fetch falls between two texels at the point where bilinear
// filtering gives both their combined weight. Fetches are kept inside the
// image so that its edges do not wrap around.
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
    float lo = 0.5 * hBlurDelta;
    float hi = 1.0 - lo;
    float d1 = offset1 * hBlurDelta;
    float d2 = offset2 * hBlurDelta;
    vec4 sum = texture2D(RTScene, uv) * weight0;
    sum += (texture2D(RTScene, vec2(clamp(uv.x - d1, lo, hi), uv.y)) +
            texture2D(RTScene, vec2(clamp(uv.x + d1, lo, hi), uv.y))) * weight1;
    sum += (texture2D(RTScene, vec2(clamp(uv.x - d2, lo, hi), uv.y)) +
            texture2D(RTScene, vec2(clamp(uv.x + d2, lo, hi), uv.y))) * weight2;
    gl_FragColor = sum;
}
