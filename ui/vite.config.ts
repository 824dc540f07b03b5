import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";

// The version shown by the interface in a browser, where no native "plugin:app|version"
// answers; the build passes the program's own version.
const appVersion = process.env.ORVANTA_VERSION ?? "0.0.0-dev";

export default defineConfig({
  plugins: [react(), tailwindcss()],
  resolve: { alias: { "@": fileURLToPath(new URL(".", import.meta.url)) } },
  define: { __APP_VERSION__: JSON.stringify(appVersion) },
  // Every file ends up in the executable's asset table, so the output folder is whatever
  // the build asks for and nothing is copied beside it.
  build: {
    outDir: process.env.ORVANTA_UI_OUT ?? "dist",
    emptyOutDir: true,
    // The table holds the files exactly as the entry page names them.
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 6000,
    sourcemap: false,
  },
  test: {
    environment: "jsdom",
    include: ["tests/**/*.test.{ts,tsx}"],
    setupFiles: ["tests/setup.ts"],
    // A loaded two-core machine renders a whole screen in jsdom in seconds, not
    // milliseconds: the limits are there to end a hung test, not to time a fast one.
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // ctest runs the unit test groups beside each other and beside the browser suites: a
    // group forking a worker per core starved them all, and workers that did not start in
    // time failed whole files.
    maxWorkers: 2,
  },
});
