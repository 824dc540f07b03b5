declare const __APP_VERSION__: string;

// The PDF generator's browser build and its font files ship without type declarations.
declare module "pdfmake/build/pdfmake" {
  const pdfMake: unknown;
  export default pdfMake;
}
declare module "pdfmake/build/vfs_fonts" {
  const vfs: Record<string, string>;
  export default vfs;
}
