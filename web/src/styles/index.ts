// The stylesheet in cascade order: faces, base tokens (amber on :root), the other themes,
// the performance modes (which override theme shadows), then element defaults.
import './fonts';
import './tokens.css';
import './themes.css';
import './performance.css';
import './base.css';
