/**
 * The web client's layers: imports run one way,
 *
 *   core  ←  ui, voice  ←  navigation  ←  features  ←  app
 *
 * a layer importing only layers to its left (ui and voice do not import each other). Test support
 * under src/test may import anything and is imported only by tests. `npm run check:imports` runs it.
 */
const layer = (name) => `^src/${name}/`;
const below = {
  core: [],
  ui: ['core'],
  voice: ['core'],
  navigation: ['core', 'ui', 'voice'],
  features: ['core', 'ui', 'voice', 'navigation'],
  app: ['core', 'ui', 'voice', 'navigation', 'features'],
};
const layers = Object.keys(below);

const layerRules = layers.map((name) => ({
  name: `${name}-imports-only-layers-below`,
  comment: `${name} may import ${below[name].length ? below[name].join(', ') : 'only itself'} (and styles)`,
  severity: 'error',
  from: { path: layer(name) },
  to: {
    path: '^src/',
    pathNot: [layer(name), layer('styles'), layer('test'), ...below[name].map(layer)],
  },
}));

module.exports = {
  forbidden: [
    {
      name: 'no-cycle',
      comment: 'Modules form no import cycle.',
      severity: 'error',
      from: {},
      to: { circular: true },
    },
    ...layerRules,
    {
      name: 'test-support-only-in-tests',
      comment: 'src/test holds fixtures and harnesses for tests; the app never imports them.',
      severity: 'error',
      from: { path: '^src/', pathNot: ['^src/test/', '\\.test\\.tsx?$', '/testing/'] },
      to: { path: '^src/test/' },
    },
    {
      name: 'feature-through-its-entry',
      comment: 'Another feature is imported through its index file only.',
      severity: 'error',
      from: { path: '^src/features/([^/]+)/', pathNot: '\\.test\\.tsx?$' },
      to: { path: '^src/features/', pathNot: ['^src/features/$1/', '^src/features/[^/]+/index\\.tsx?$'] },
    },
    {
      name: 'features-through-their-entry',
      comment: 'The app imports a feature through its index file only.',
      severity: 'error',
      from: { path: '^src/(app/|main\\.tsx)', pathNot: '\\.test\\.tsx?$' },
      to: { path: '^src/features/', pathNot: '^src/features/[^/]+/index\\.tsx?$' },
    },
    {
      name: 'api-types-through-their-entry',
      comment: 'API types are imported from core/api/types, never from one of its files.',
      severity: 'error',
      from: { path: '^src/', pathNot: '^src/core/api/types/' },
      to: { path: '^src/core/api/types/.+', pathNot: '^src/core/api/types/index\\.ts$' },
    },
    {
      name: 'localization-through-its-entry',
      comment: 'Localization is imported from core/i18n, never from one of its files.',
      severity: 'error',
      from: { path: '^src/', pathNot: '^src/core/i18n/' },
      to: { path: '^src/core/i18n/.+', pathNot: '^src/core/i18n/index\\.ts$' },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    exclude: { path: '\\.d\\.ts$' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
    enhancedResolveOptions: { extensions: ['.ts', '.tsx', '.js'] },
    reporterOptions: { text: { highlightFocused: true } },
  },
};
