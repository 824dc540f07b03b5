// The maker's addresses, settings of this build.
export const WEBSITE_URL = "https://brenu-orvanta.example";
export const PRIVACY_URL = "https://brenu-orvanta.example/gizlilik";
export const TERMS_URL = "https://brenu-orvanta.example/kullanim-kosullari";
export const CONTACT_URL = "mailto:destek@brenu-orvanta.example";
// The video platform's privacy-enhanced embedding and watch pages.
export const VIDEO_EMBED_BASE = "https://www.youtube-nocookie.com/embed/";
export const VIDEO_WATCH_BASE = "https://www.youtube.com/watch?v=";
// The account page of the maker's account dashboard.
export const ACCOUNT_URL = "https://app.brenu-orvanta.example/account";
